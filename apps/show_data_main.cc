/*
 * Passes the command line to RunShowData and exits with its result.
 */
#include "content/show_data_tool.h"

int main(int argc, char** argv) { return content::RunShowData(argc, argv); }
