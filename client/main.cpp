// Main client entry. Start-up grows with the application shell.
int main() { return 0; }
