#pragma once

#include <string>
#include <vector>

namespace vantor {

class Logdata;
class Logger;
class User;

// Combining recordings. Recordings whose periods overlap become one recording with
// more channels (the merged recording's channels after the target's own); recordings
// of the same unit that follow each other become one longer recording. The target is
// the document that receives; the source is a document loaded only for the merge,
// which is changed on the way (aligned, padded, perhaps averaged) and then discarded.
// Questions and refusals go to the target's user.

// Adds a copy of every source channel numbered 0..998, in ascending channel order, to
// `target`, numbered from the target's last channel number + 1 on. Returns, for each
// channel added in that order, the record column its codes have in the source, so
// the codes follow their channel whatever order the source lists its channels in.
std::vector<int> AddChannelsFrom(Logger& target, const Logger& source);

// Merges one loaded source into the target. An empty target takes the source whole;
// overlapping periods add the source's channels; periods apart go to AppendFrom when
// the units match. False (already told to the user) when the file is not merged.
bool MergeFrom(Logdata& target, Logdata& source);

// Joins a recording of the same unit that follows or precedes the target, with
// filler records of code 0 for the intervals between them.
bool AppendFrom(Logdata& target, Logdata& source);

// Merges the files one after another, in the order given, into `target`: XC recorder
// files (".xc", ".vt1") are imported, any other file is loaded as a recording file. A file
// that cannot be opened or merged is told to `user` and the next one follows.
// Returns the number of files merged.
int MergeFiles(Logdata& target, const std::vector<std::string>& paths, User& user);

}  // namespace vantor
