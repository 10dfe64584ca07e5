#pragma once

#include <filesystem>

#include "config/data_folder.h"

namespace quarnel {

// Deletes a folder of a settled run (the backup after a swap, the stage after an update) off
// the path to the game: it is renamed into the data folder's "discarded" folder at once and
// deleted there by a thread of its own, so a later run of the same process never finds it under
// the name it uses next. A folder that cannot be renamed stays where it is, for the next swap to
// clear; a deletion cut short by the process's end is finished by clear_discarded.
void discard_folder(const DataFolder& data, const std::filesystem::path& folder);

// Deletes what earlier discards left (a process that ended before its removal did), off the
// path as well.
void clear_discarded(const DataFolder& data);

// At the start of a run whose journal is settled: the backup a killed run left joins what
// earlier discards left, and one thread deletes them all.
void discard_leftovers(const DataFolder& data);

}  // namespace quarnel
