#include "host/offline_host.h"

int main(int argc, char** argv) { return host::RunShowRecord(argc, argv); }
