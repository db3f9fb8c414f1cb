/*
 * Hands the arguments to RunShowInWindow, whose return value becomes the exit status.
 */
#include "host/realtime_host.h"

int main(int argc, char** argv) { return host::RunShowInWindow(argc, argv); }
