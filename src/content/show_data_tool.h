// show-data: builds, checks and takes apart the data files.
#pragma once

namespace content {
int RunShowData(int argc, char** argv);
}
