/*
 * Opens, looks up and tears down what belongs to one file; a failed open leaves the file already
 * held in place.
 */
#include "Mp4Movie.h"

#include "Mp4Error.h"

namespace media {

bool Mp4Movie::OpenFile(const char* path, const char* mode, int32_t* result)
{
    auto opened = std::make_unique<Mp4File>();
    *result = opened->Open(path, mode);
    openError = opened->Error();
    if (*result != mp4err::kOk)
        return false;
    file = std::move(opened);
    return true;
}

Mp4TrackPtr Mp4Movie::Track(int32_t index) const
{
    return index >= 0 && size_t(index) < tracks.size() ? tracks[size_t(index)] : nullptr;
}

// Tracks go first, because closing one clears its trak atom, which hangs in the tree freed last.
void Mp4Movie::Release()
{
    for (auto& track : tracks)
        track->Close();
    tracks.clear();
    if (file)
        file->Close();
    file.reset();
    if (root)
        root->Clear();
    root.reset();
}

}  // namespace media
