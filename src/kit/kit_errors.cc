/*
 * Turns a kit error number into its English message by indexing one constant table.
 */
#include <iterator>

#include "kit/kit.h"

namespace {

// The order is the numbering, so an entry put in or taken out shifts the number of every later
// one. Counting from 0, entries 13, 14 and 15 must stay in step with KitErrorUnableToOpenFile,
// KitErrorUnableToRead and KitErrorInvalidModule.
constexpr const char* ErrorMessages[] = {
    "OK",
    "Undefined error",
    "Out of conventional memory",
    "Conventional memory heap corrupted",
    "Invalid conventional memory block",
    "Out of EMS memory",
    "EMS memory heap corrupted",
    "Invalid EMS memory block",
    "Expanded Memory Manager failure",
    "Out of soundcard memory",
    "Soundcard memory heap corrupted",
    "Invalid soundcard memory block",
    "Out of sample handles",
    "Unable to open file",
    "Unable to read file",
    "Invalid module file",
    "Invalid instrument in module",
    "Invalid pattern data in module",
    "Invalid channel number",
    "Invalid sample handle",
    "Sound Device channels not open",
    "Sound Device hardware failure",
    "Invalid function arguments",
    "File does not exist",
    "Invalid file handle",
    "Access denied",
    "File exists",
    "Too many open files",
    "Disk full",
    "Unexpected end of file",
    "Invalid path",
    "Unable to write file",
    "Unable to lock Virtual DMA buffer",
    "Unable to use Virtual DMA Services",
    "Invalid Virtual DMA Service version",
    "DPMI failure",
    "Invalid segment descriptor",
    "Out of system resources",
};

}  // namespace

// A number outside the table is reported as the kit's "Undefined error".
const char* KitErrorMessage(int errorNumber) {
  // The table's size is cast to int so that both sides compare as signed. With 38 entries, 37 is
  // the last valid number; -1 and 38 both get entry 1.
  if (errorNumber < 0 || errorNumber >= static_cast<int>(std::size(ErrorMessages))) return ErrorMessages[1];
  return ErrorMessages[errorNumber];
}
