/*
 * Draws a wl_shm frame into the desktop picture with pixman. It builds one floating-point
 * transform from buffer pixels to picture pixels, then hands pixman its inverse so that each
 * target pixel samples the buffer. PixmanFormat maps the few supported shm codes to pixman
 * formats, and CanComposeFormat exposes that check. The buffer's four corners, sent through the
 * forward transform, give the target rectangle to composite. Whether those corners fall on whole
 * pixels decides between nearest sampling with a plain copy and filtered sampling blended over the
 * picture.
 */
#include "platform/wayland/WlCompose.h"

#include <pixman.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {
// wl_shm formats are little-endian 32-bit words named from the high byte down, as
// pixman names its formats.
pixman_format_code_t PixmanFormat(std::uint32_t shmFormat) {
    switch (shmFormat) {
    case 0:
        return PIXMAN_a8r8g8b8; // ARGB8888
    case 1:
        return PIXMAN_x8r8g8b8; // XRGB8888
    case 0x34324241:
        return PIXMAN_a8b8g8r8; // ABGR8888
    case 0x34324258:
        return PIXMAN_x8b8g8r8; // XBGR8888
    case 0x34325241:
        return PIXMAN_b8g8r8a8; // BGRA8888
    case 0x34325258:
        return PIXMAN_b8g8r8x8; // BGRX8888
    default:
        // Any unlisted format maps to 0, which ComposeOutput and CanComposeFormat treat as
        // unsupported.
        return pixman_format_code_t(0);
    }
}

struct TImageUnref {
    // With this deleter, both pixman images are released on every return path, including the early
    // failures below.
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using TPixmanImage = std::unique_ptr<pixman_image_t, TImageUnref>;

double RotationOf(std::int32_t transform) {
    // The low two bits of the transform count quarter turns; bit 4, the mirror, is applied
    // separately in ComposeOutput. Example: transform 5 gives pi/2 here plus a mirror.
    return (transform & 3) * std::numbers::pi / 2;
}
} // namespace

bool CanComposeFormat(std::uint32_t shmFormat) {
    return PixmanFormat(shmFormat) != 0;
}

bool ComposeOutput(const TWlFrameBuffer& frame, const TWlOutputInfo& output,
                   const TWlPictureLayout& layout, Bitmap32& picture) {
    const pixman_format_code_t format = PixmanFormat(frame.ShmFormat);
    // A zero or negative frame size is refused along with unknown formats.
    if (!format || frame.Width <= 0 || frame.Height <= 0) return false;
    // pixman's API wants a non-const pointer; the frame buffer is only used as the composite's
    // source.
    TPixmanImage source(pixman_image_create_bits(
        format, frame.Width, frame.Height, static_cast<uint32_t*>(const_cast<void*>(frame.Data)),
        frame.Stride));
    // The target wraps the picture's own pixels, assuming rows packed at 4 bytes per pixel in
    // a8r8g8b8 order.
    TPixmanImage target(pixman_image_create_bits(PIXMAN_a8r8g8b8, picture.Width(), picture.Height(),
                                                 reinterpret_cast<uint32_t*>(picture.Bits()),
                                                 picture.Width() * 4));
    if (!source || !target) return false;

    const double logicalW = output.Logical.Width(), logicalH = output.Logical.Height();
    int deviceW = frame.Width, deviceH = frame.Height;
    // The device size is turned to match the logical rectangle's orientation, so each axis is
    // scaled against the matching axis. Example: a 2560x1440 buffer with transform 1 is compared
    // as 1440x2560.
    TransformedSize(output.Transform, deviceW, deviceH);
    const double angle = RotationOf(output.Transform);

    // Buffer pixels to picture pixels: about the buffer's centre, to layout units,
    // turned and mirrored, then to the output's place and the picture's scale.
    pixman_f_transform toPicture;
    pixman_f_transform_init_identity(&toPicture);
    pixman_f_transform_translate(&toPicture, nullptr, -frame.Width / 2.0, -frame.Height / 2.0);
    // Centring first lets YInvert flip the image about its middle. Example: a 2560x1440 buffer on
    // a 1280x720 logical rectangle scales by 0.5 on each axis.
    pixman_f_transform_scale(&toPicture, nullptr, logicalW / deviceW,
                             logicalH * (frame.YInvert ? -1 : 1) / deviceH);
    // cos and sin are rounded so quarter turns are exact; any leftover fraction would spoil the
    // whole-pixel test below.
    pixman_f_transform_rotate(&toPicture, nullptr, std::round(std::cos(angle)),
                              std::round(std::sin(angle)));
    // The mirror is horizontal and applied after the turn.
    pixman_f_transform_scale(&toPicture, nullptr, (output.Transform & 4) ? -1 : 1, 1);
    // This moves the origin back to the top-left corner of the output's logical rectangle.
    pixman_f_transform_translate(&toPicture, nullptr, logicalW / 2, logicalH / 2);
    pixman_f_transform_translate(&toPicture, nullptr, output.Logical.Left - layout.Box.Left,
                                 output.Logical.Top - layout.Box.Top);
    // Example: an output at logical x 1920 in a box starting at 0, with Scale 2, puts the buffer's
    // left edge at picture x 3840.
    pixman_f_transform_scale(&toPicture, nullptr, layout.Scale, layout.Scale);

    // The area the buffer covers, in whole picture pixels.
    pixman_transform fixedTo;
    pixman_transform_from_pixman_f_transform(&fixedTo, &toPicture);
    // These track the fixed-point bounding box of the buffer's four corners once transformed.
    pixman_fixed_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (const auto& [cx, cy] :
         {std::pair{0, 0}, {frame.Width, 0}, {0, frame.Height}, {frame.Width, frame.Height}}) {
        pixman_vector v{{pixman_int_to_fixed(cx), pixman_int_to_fixed(cy), pixman_fixed_1}};
        pixman_transform_point(&fixedTo, &v);
        minX = std::min(minX, v.vector[0]);
        maxX = std::max(maxX, v.vector[0]);
        minY = std::min(minY, v.vector[1]);
        maxY = std::max(maxY, v.vector[1]);
    }
    // Only when every edge lands exactly on a pixel boundary can the copy skip filtering and
    // overwrite.
    const bool onWholePixels = pixman_fixed_frac(minX) == 0 && pixman_fixed_frac(maxX) == 0 &&
                               pixman_fixed_frac(minY) == 0 && pixman_fixed_frac(maxY) == 0;
    const int x1 = pixman_fixed_to_int(pixman_fixed_floor(minX));
    const int y1 = pixman_fixed_to_int(pixman_fixed_floor(minY));
    const int x2 = pixman_fixed_to_int(pixman_fixed_ceil(maxX));
    const int y2 = pixman_fixed_to_int(pixman_fixed_ceil(maxY));

    // pixman samples the source through the inverse: picture pixels (relative to the
    // covered area's corner) to buffer pixels.
    pixman_f_transform_translate(&toPicture, nullptr, -x1, -y1);
    pixman_f_transform toBuffer;
    // A degenerate transform, such as one from an empty logical rectangle, cannot be inverted and
    // draws nothing.
    if (!pixman_f_transform_invert(&toBuffer, &toPicture)) return false;
    pixman_transform fixedBack;
    pixman_transform_from_pixman_f_transform(&fixedBack, &toBuffer);
    pixman_image_set_transform(source.get(), &fixedBack);
    // BEST filtering smooths non-integer scales; NEAREST keeps exact pixels when the mapping is
    // pixel for pixel.
    pixman_image_set_filter(source.get(),
                            onWholePixels ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BEST, nullptr, 0);
    // Off the grid the edge pixels are partly covered and blend with what is there.
    pixman_image_composite32(onWholePixels ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, source.get(), nullptr,
                             target.get(), 0, 0, 0, 0, x1, y1, x2 - x1, y2 - y1);
    return true;
}
