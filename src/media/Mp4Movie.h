#pragma once

#include "Mp4Atom.h"
#include "Mp4File.h"
#include "Mp4Track.h"

#include <memory>
#include <vector>

namespace media {

// What a writer or reader holds of one open file: the file, its atom tree and
// its tracks.
struct Mp4Movie
{
    Mp4AtomPtr root;
    std::unique_ptr<Mp4File> file;
    std::vector<Mp4TrackPtr> tracks;
    int openError = 0;  // the system's error of the last open that failed

    // Opens the file; false (with the file's error in *result) when it cannot.
    bool OpenFile(const char* path, const char* mode, int32_t* result);
    Mp4TrackPtr Track(int32_t index) const;
    // Closes the tracks and the file and frees the tree.
    void Release();
};

}  // namespace media
