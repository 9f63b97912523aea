// Play host entry: hosts one play window once the play library can.
int main() { return 0; }
