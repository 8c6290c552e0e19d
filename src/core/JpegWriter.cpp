// SaveAsJPEG through libjpeg-turbo: 4:4:4 (no chroma subsampling, so coloured text and
// thin UI lines keep their colour), optimised Huffman tables, the accurate integer DCT.
// The rows are handed to the encoder as they are stored (BGRA in memory), so no
// converted copy of the picture is made.
#include "core/UUtils.h"

#include "core/AtomicFile.h"
#include "gfx/Bitmap32.h"

#include <algorithm>
#include <array>
#include <bit>
#include <csetjmp>
#include <cstdio>

#include <QIODevice>

#include <jpeglib.h>
// after jpeglib.h, which it needs
#include <jerror.h>

namespace {
constexpr int kMaxJpegSide = JPEG_MAX_DIMENSION;
constexpr int kRowsPerCall = 16;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}
void OnMessage(j_common_ptr) {} // warnings are not shown

// Streams the encoder's output straight into the device.
struct DeviceDestination {
    jpeg_destination_mgr pub;
    QIODevice* device;
    std::array<JOCTET, 64 * 1024> buffer;
};

DeviceDestination* DestOf(j_compress_ptr cinfo) {
    return reinterpret_cast<DeviceDestination*>(cinfo->dest);
}

void ResetBuffer(DeviceDestination* dest) {
    dest->pub.next_output_byte = dest->buffer.data();
    dest->pub.free_in_buffer = dest->buffer.size();
}

void Flush(j_compress_ptr cinfo, std::size_t bytes) {
    DeviceDestination* dest = DestOf(cinfo);
    if (dest->device->write(reinterpret_cast<const char*>(dest->buffer.data()), qint64(bytes)) !=
        qint64(bytes))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

void InitDestination(j_compress_ptr cinfo) {
    ResetBuffer(DestOf(cinfo));
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    Flush(cinfo, DestOf(cinfo)->buffer.size());
    ResetBuffer(DestOf(cinfo));
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    Flush(cinfo, DestOf(cinfo)->buffer.size() - DestOf(cinfo)->pub.free_in_buffer);
}

// Only trivially destructible data lives between setjmp and the encoder calls: an
// error (from the encoder or a failed write) unwinds with longjmp.
bool Encode(const Bitmap32& bitmap, int quality, QIODevice& device) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    DeviceDestination dest;
    dest.pub.init_destination = InitDestination;
    dest.pub.empty_output_buffer = EmptyOutputBuffer;
    dest.pub.term_destination = TermDestination;
    dest.device = &device;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.output_message = OnMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    cinfo.dest = &dest.pub;
    cinfo.image_width = JDIMENSION(bitmap.Width());
    cinfo.image_height = JDIMENSION(bitmap.Height());
    cinfo.input_components = 4;
    cinfo.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    cinfo.optimize_coding = TRUE;
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    std::array<JSAMPROW, kRowsPerCall> rows;
    while (cinfo.next_scanline < cinfo.image_height) {
        const int first = int(cinfo.next_scanline);
        const int count = std::min(kRowsPerCall, bitmap.Height() - first);
        for (int i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(const_cast<TColor32*>(bitmap.ScanLine(first + i)));
        jpeg_write_scanlines(&cinfo, rows.data(), JDIMENSION(count));
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}
} // namespace

bool SaveAsJPEG(const Bitmap32& bitmap, const QString& fileName, int quality, TReplace replace) {
    if (bitmap.Empty() || bitmap.Width() > kMaxJpegSide || bitmap.Height() > kMaxJpegSide)
        return false;
    quality = std::clamp(quality, 1, 100);
    return WriteFileAtomically(fileName,
                               [&](QIODevice& device) { return Encode(bitmap, quality, device); },
                               {.Replace = replace});
}
