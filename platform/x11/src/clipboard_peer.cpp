// Second process of the clipboard tests.
//   zu_x11_clipboard_peer DISPLAY get        prints the clipboard's text
//   zu_x11_clipboard_peer DISPLAY set        takes the clipboard with stdin's text,
//                                            prints "ready", serves until another owner takes it
#include <chrono>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

#include "x11/clipboard.h"
#include "x11/connection.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  auto connection = zu::x11::Connection::Open(argv[1]);
  if (connection == nullptr) return 3;
  zu::x11::Clipboard clipboard(*connection);
  const std::string mode = argv[2];
  if (mode == "get") {
    // Generous: the owner is another process on a busy machine.
    auto text = clipboard.GetText(10000);
    if (!text) return 1;
    std::cout << *text << std::flush;
    return 0;
  }
  if (mode == "set") {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (!clipboard.SetText(text)) return 1;
    std::cout << "ready" << std::endl;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (clipboard.Owned() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return clipboard.Owned() ? 4 : 0;
  }
  return 2;
}
