// The offline host: the show in virtual time, recorded to frames and audio.
#pragma once

namespace host {
int RunShowRecord(int argc, char** argv);
}
