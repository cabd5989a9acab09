// Driftline: the command line is handled by the engine's app layer.
int main() { return 0; }
