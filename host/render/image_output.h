// Writing rendered frames to image files through OpenImageIO. A file appears whole or not at
// all: it is written to a temporary beside it and renamed. Host-internal.
#pragma once

#include "image_file.h"

#include "ge_types.h"

#include <memory>
#include <string>

namespace host {

// path with every run of '#' in its file name replaced by frame, zero-padded to the run's
// length (longer numbers keep all their digits; a negative frame keeps its sign in front).
// '#' in folder names stays.
std::string ExpandFrameNumber(const std::string& path, Int32 frame);

struct ImageWriteOptions {
    int bitsPerChannel = 8; // .png and .tif: 8 or 16; .exr is always float, .jpg always 8
    int threads = 0;        // threads that may compress a .png (0: one per core)
};

// Writes image (float RGBA, colour associated with alpha) to path; the extension picks the
// format: .exr float RGBA, .png and .tif/.tiff 8 or 16 bit RGBA, .jpg/.jpeg 8 bit RGB (the
// colour as it stands, i.e. over black). Values are written without a colour transform; integer
// formats clamp to 0..1 and round; PNG, which stores colour divided by alpha, gets the division
// in float before rounding. On failure returns false with one sentence naming the file in
// error, and leaves no file behind.
bool WriteImageFile(const std::string& path, const ImagePixels& image,
                    const ImageWriteOptions& options, std::string& error);

// WriteImageFile in pieces of work, for a renderer that shares them out among its threads
// beside other work: Open, then every part once (any threads, in any order), then Finish.
// image must stay unchanged until Finish.
class ImageFileWriter {
public:
    ImageFileWriter();
    ~ImageFileWriter(); // removes the temporary of an unfinished write
    ImageFileWriter(const ImageFileWriter&) = delete;
    ImageFileWriter& operator=(const ImageFileWriter&) = delete;

    // Checks the file type, the options and the folder; false with WriteImageFile's errors.
    bool Open(const std::string& path, const ImagePixels& image, const ImageWriteOptions& options,
              std::string& error);
    int Parts() const;
    void WritePart(int part);
    // Completes the file and puts it in place; false with one sentence naming the file, and no
    // file left behind.
    bool Finish(std::string& error);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace host
