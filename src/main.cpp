// Driftline: the command line is handled by the engine's app layer.
#include "app/Runner.h"

#ifndef DL_VERSION
#define DL_VERSION "0.0.0-dev"
#endif

int main(int argc, char** argv) { return dl::run_app(argc, argv, DL_VERSION); }
