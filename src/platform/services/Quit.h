#pragma once
// Asking the game to end. The main loop polls quit_requested(), flushes saved data and returns;
// nothing here exits the process by itself.

namespace dl {

void request_quit();
bool quit_requested();

// Forgets a request (a new run in the same process, or a test).
void clear_quit_request();

// SIGINT and SIGTERM then only set the request flag, so Ctrl-C or a system shutdown still ends the
// run through the normal path that saves.
void install_quit_signal_handlers();

}  // namespace dl
