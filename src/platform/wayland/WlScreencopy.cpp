/*
 * Captures the whole desktop through the wlroots screen-copy protocol on a Wayland connection of
 * its own. The constructor binds the shared-memory, screen-copy and xdg-output globals through
 * registry callbacks and keeps one TOutput per wl_output; listeners fill each TOutput's
 * TWlOutputInfo with the current mode, transform and logical rectangle. Grab requests a frame from
 * every output that has a logical rectangle, all at once, and Dispatch then pumps events until
 * each frame is ready or failed, or five seconds pass. The frame callbacks size each output's
 * TWlShmBuffer and start the copy. The copies are then composed in reverse announcement order into
 * one bitmap, and every frame is destroyed before Grab returns.
 */
#include "platform/wayland/WlScreencopy.h"

#include "gfx/PixelScan.h"
#include "platform/wayland/WlCompose.h"
#include "platform/wayland/WlShmBuffer.h"

#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>

#include <chrono>
#include <cstring>
#include <list>

namespace {
// Bounds a whole Dispatch call rather than each poll, because the time left is recomputed from one
// deadline.
constexpr auto kCopyTimeout = std::chrono::seconds(5);

// State for one announced wl_output: its bound proxies, what its events reported, a shared-memory
// buffer kept across grabs, and the fields of the current copy, which Grab resets before each
// capture. The elements live in a std::list, so the addresses given to the listeners as user data
// stay valid while other outputs are added or removed.
struct TOutput {
    TWlScreencopy::TState* Owner = nullptr;
    // OnGlobalRemove compares against this to drop the output when the compositor withdraws it.
    std::uint32_t Name = 0; // registry name
    wl_output* Output = nullptr;
    zxdg_output_v1* Xdg = nullptr;
    TWlOutputInfo Info;
    TWlShmBuffer Buffer;

    // One copy in flight.
    zwlr_screencopy_frame_v1* Frame = nullptr;
    // Set by the buffer event. StartCopy sizes Buffer from these values, and composing reads the
    // copy with them.
    std::uint32_t Format = 0;
    int Width = 0, Height = 0, Stride = 0;
    bool HaveShm = false;
    bool YInvert = false;
    // Set on ready or on failure. Dispatch waits only on this flag, so a failed output counts as
    // finished.
    bool Done = false;
    // Set by the failed event, or by StartCopy when no usable buffer can be made.
    bool Failed = false;

    // Destroys the frame and the xdg-output before releasing the wl_output they were created for.
    // Buffer is freed afterwards, as a member.
    ~TOutput() {
        if (Frame) zwlr_screencopy_frame_v1_destroy(Frame);
        if (Xdg) zxdg_output_v1_destroy(Xdg);
        if (Output) wl_output_release(Output);
    }
};
} // namespace

// All state of the connection, kept behind TWlScreencopy's pointer. Its destructor tears down the
// outputs first and disconnects the display last.
struct TWlScreencopy::TState {
    wl_display* Display = nullptr;
    wl_registry* Registry = nullptr;
    wl_shm* Shm = nullptr;
    zwlr_screencopy_manager_v1* Manager = nullptr;
    // The bound version, at most 3. Below 3 the compositor sends no buffer_done event, so OnBuffer
    // starts the copy itself.
    std::uint32_t ManagerVersion = 0;
    zxdg_output_manager_v1* XdgManager = nullptr;
    std::list<TOutput> Outputs;

    ~TState() {
        // The outputs go first, because their destructors destroy proxies that must not outlive
        // the display disconnected below.
        Outputs.clear();
        if (Manager) zwlr_screencopy_manager_v1_destroy(Manager);
        if (XdgManager) zxdg_output_manager_v1_destroy(XdgManager);
        if (Shm) wl_shm_destroy(Shm);
        if (Registry) wl_registry_destroy(Registry);
        if (Display) wl_display_disconnect(Display);
    }

    void WatchXdg(TOutput& o);
    bool Dispatch(); // waits for events until every frame is done or the time is up
    // False without a display, or when the connection has failed.
    bool Roundtrip() { return Display && wl_display_roundtrip(Display) >= 0; }
};

namespace {
// wl_output: the mode and transform; positions come from xdg-output.
void OnGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                const char*, int32_t transform) {
    static_cast<TOutput*>(data)->Info.Transform = transform;
}
void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    // Only the current mode counts; the other advertised modes would otherwise overwrite the size.
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    auto* o = static_cast<TOutput*>(data);
    o->Info.ModeWidth = width;
    o->Info.ModeHeight = height;
}
void OnOutputDone(void*, wl_output*) {}
void OnScale(void*, wl_output*, int32_t) {}
void OnOutputName(void*, wl_output*, const char*) {}
// The last two slots are name and description, and the same ignoring handler serves both.
const wl_output_listener kOutputListener = {OnGeometry, OnMode,       OnOutputDone,
                                            OnScale,    OnOutputName, OnOutputName};

void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    TRect& r = static_cast<TOutput*>(data)->Info.Logical;
    // Moves the rectangle and keeps its size, because position and size may arrive in either
    // order. Example: Logical {0,0,1920,1080} with position (1920,0) becomes {1920,0,3840,1080}.
    r = {x, y, x + r.Width(), y + r.Height()};
}
void OnLogicalSize(void* data, zxdg_output_v1*, int32_t w, int32_t h) {
    TRect& r = static_cast<TOutput*>(data)->Info.Logical;
    // Keeps the position and derives Right and Bottom from it.
    r.Right = r.Left + w;
    r.Bottom = r.Top + h;
}
void OnXdgDone(void*, zxdg_output_v1*) {}
void OnXdgName(void*, zxdg_output_v1*, const char*) {}
void OnXdgDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgListener = {OnLogicalPosition, OnLogicalSize, OnXdgDone,
                                              OnXdgName, OnXdgDescription};

// The frame: shared-memory parameters, then (version 3) buffer_done, then the copy.
void StartCopy(TOutput& o) {
    wl_shm* shm = o.Owner->Shm;
    // Any failure marks the output both Failed and Done, so Dispatch stops waiting for it and Grab
    // fails as a whole. The buffer is reused when its shape matches the last grab.
    if (!o.HaveShm || !CanComposeFormat(o.Format) ||
        !o.Buffer.Ensure(shm, o.Width, o.Height, o.Stride, o.Format)) {
        o.Failed = o.Done = true;
        return;
    }
    // The compositor answers with either ready or failed.
    zwlr_screencopy_frame_v1_copy(o.Frame, o.Buffer.Buffer());
}
void OnBuffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width,
              uint32_t height, uint32_t stride) {
    auto* o = static_cast<TOutput*>(data);
    o->Format = format;
    o->Width = int(width);
    o->Height = int(height);
    o->Stride = int(stride);
    o->HaveShm = true;
    // From version 3 on, further buffer types may be announced before buffer_done, so there the
    // copy waits for that event.
    if (o->Owner->ManagerVersion < 3) StartCopy(*o);
}
void OnFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
    static_cast<TOutput*>(data)->YInvert = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}
void OnReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
    static_cast<TOutput*>(data)->Done = true;
}
void OnFailed(void* data, zwlr_screencopy_frame_v1*) {
    auto* o = static_cast<TOutput*>(data);
    o->Failed = o->Done = true;
}
void OnDamage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
void OnBufferDone(void* data, zwlr_screencopy_frame_v1*) {
    StartCopy(*static_cast<TOutput*>(data));
}
const zwlr_screencopy_frame_v1_listener kFrameListener = {OnBuffer, OnFlags,  OnReady,     OnFailed,
                                                          OnDamage, OnDmabuf, OnBufferDone};

// Binds only the globals the capture uses. The xdg-output manager may arrive after some outputs,
// so binding it also watches every output already listed. Outputs below version 3 are ignored.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto* s = static_cast<TWlScreencopy::TState*>(data);
    if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        s->Shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0) {
        // Capped at 3, the highest version whose events kFrameListener handles.
        s->ManagerVersion = std::min(version, 3u);
        s->Manager = static_cast<zwlr_screencopy_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_screencopy_manager_v1_interface, s->ManagerVersion));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        s->XdgManager = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
            registry, name, &zxdg_output_manager_v1_interface, std::min(version, 2u)));
        for (TOutput& o : s->Outputs)
            s->WatchXdg(o);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 3) {
        // A list element, so &o stays valid as user data for the listeners.
        TOutput& o = s->Outputs.emplace_back();
        o.Owner = s;
        o.Name = name;
        o.Output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 3));
        wl_output_add_listener(o.Output, &kOutputListener, &o);
        s->WatchXdg(o);
    }
}
void OnGlobalRemove(void* data, wl_registry*, uint32_t name) {
    // The removed output's destructor destroys its proxies.
    static_cast<TWlScreencopy::TState*>(data)->Outputs.remove_if(
        [name](const TOutput& o) { return o.Name == name; });
}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};
} // namespace

void TWlScreencopy::TState::WatchXdg(TOutput& o) {
    // Runs once per output, and only once the manager exists: whichever of the manager and the
    // output is announced later makes the call.
    if (!XdgManager || o.Xdg) return;
    o.Xdg = zxdg_output_manager_v1_get_xdg_output(XdgManager, o.Output);
    zxdg_output_v1_add_listener(o.Xdg, &kXdgListener, &o);
}

// Uses the prepare_read, poll, read_events sequence, so events that are already queued are handled
// before blocking. Returns false on a connection error, or when the deadline passes with a frame
// still pending.
bool TWlScreencopy::TState::Dispatch() {
    const auto deadline = std::chrono::steady_clock::now() + kCopyTimeout;
    auto allDone = [this] {
        for (const TOutput& o : Outputs)
            if (o.Frame && !o.Done) return false;
        return true;
    };
    while (!allDone()) {
        // A nonzero result means events are already queued, and dispatching them may finish the
        // frames.
        while (wl_display_prepare_read(Display) != 0)
            if (wl_display_dispatch_pending(Display) < 0) return false;
        if (allDone()) {
            // A prepared read has to be cancelled or completed before leaving.
            wl_display_cancel_read(Display);
            break;
        }
        // Sends the capture and copy requests before waiting for their answers.
        wl_display_flush(Display);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{wl_display_get_fd(Display), POLLIN, 0};
        // The time left is rounded down to whole milliseconds. For example, 0.4 ms left gives 0,
        // and the wait ends as timed out.
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) {
            wl_display_cancel_read(Display);
            return false;
        }
        if (wl_display_read_events(Display) < 0) return false;
        if (wl_display_dispatch_pending(Display) < 0) return false;
    }
    return true;
}

TWlScreencopy::TWlScreencopy(const char* displayName) : F(std::make_unique<TState>()) {
    F->Display = wl_display_connect(displayName);
    // On a failed connection the state stays empty, and Available reports false.
    if (!F->Display) return;
    F->Registry = wl_display_get_registry(F->Display);
    wl_registry_add_listener(F->Registry, &kRegistryListener, F.get());
    // Globals, then the outputs' descriptions.
    F->Roundtrip();
    // The first round trip delivers and binds the globals. The second delivers the output and
    // xdg-output events that those binds requested.
    F->Roundtrip();
}

TWlScreencopy::~TWlScreencopy() = default;

bool TWlScreencopy::Available() const {
    // All four are required. Without xdg-output no output gets a logical rectangle, so nothing
    // would be captured.
    return F->Display && F->Manager && F->Shm && F->XdgManager;
}

std::vector<TWlOutputInfo> TWlScreencopy::Outputs() {
    std::vector<TWlOutputInfo> r;
    if (!Available()) return r;
    // Applies events already read from the socket, without reading or waiting for more.
    wl_display_dispatch_pending(F->Display);
    for (const TOutput& o : F->Outputs)
        if (!o.Info.Logical.IsEmpty()) r.push_back(o.Info);
    KeepLoneOutputNative(r);
    return r;
}

void TWlScreencopy::Prepare() {
    // The buffers are made on the first grab and kept; a grab now makes them.
    Bitmap32 scratch;
    QString error;
    // The picture and any error message are discarded.
    Grab(scratch, false, error);
}

bool TWlScreencopy::Grab(Bitmap32& target, bool withCursor, QString& error) {
    // Emptied first, so every failure path leaves it empty.
    target.SetSize(0, 0);
    if (!Available()) {
        error = QStringLiteral("The compositor offers no screen copies.");
        return false;
    }
    // Output changes since the last grab arrive first.
    if (!F->Roundtrip()) {
        error = QStringLiteral("The connection to the compositor was lost.");
        return false;
    }
    for (TOutput& o : F->Outputs) {
        // Reset for every output, captured or not, so flags from an earlier grab never count.
        o.HaveShm = o.YInvert = o.Done = o.Failed = false;
        if (o.Info.Logical.IsEmpty()) continue;
        // Frame stays null for skipped outputs; the loops below and Dispatch use that to tell
        // which outputs were captured.
        o.Frame =
            zwlr_screencopy_manager_v1_capture_output(F->Manager, withCursor ? 1 : 0, o.Output);
        zwlr_screencopy_frame_v1_add_listener(o.Frame, &kFrameListener, &o);
    }
    // False means a timeout or a lost connection; the error text below depends on it.
    const bool dispatched = F->Dispatch();
    bool ok = dispatched;
    std::vector<TWlOutputInfo> infos;
    for (TOutput& o : F->Outputs) {
        if (!o.Frame) continue;
        // One unfinished or failed output fails the whole grab.
        ok = ok && o.Done && !o.Failed;
        // infos follows the order of F->Outputs, so the reverse loop below indexes it from the
        // end.
        infos.push_back(o.Info);
    }
    KeepLoneOutputNative(infos);
    if (ok && !infos.empty()) {
        const TWlPictureLayout layout = PictureLayout(infos);
        target.SetSize(layout.Width, layout.Height);
        target.Clear(0); // transparent, so that outputs blend onto nothing at their edges
        // Where outputs meet off the pixel grid, the one drawn last blends over the
        // shared column: the first announced goes last, as grim draws them, so that
        // pictures compare.
        std::size_t i = infos.size();
        // Walking backwards while i counts down pairs each output with its own info. The last
        // output takes infos[size-1], and the first takes infos[0].
        for (auto o = F->Outputs.rbegin(); o != F->Outputs.rend(); ++o) {
            if (!o->Frame) continue;
            const TWlFrameBuffer frame{o->Buffer.Data(), o->Width,  o->Height,
                                       o->Stride,        o->Format, o->YInvert};
            // The && stops composing after the first failure.
            ok = ok && ComposeOutput(frame, infos[--i], layout, target);
        }
        // The compositor's buffers may leave the alpha byte undefined.
        if (ok) MakeOpaque(target);
    }
    for (TOutput& o : F->Outputs) {
        // Destroyed on every path, including after a timeout, so the next Grab starts with no
        // frame in flight.
        if (o.Frame) zwlr_screencopy_frame_v1_destroy(o.Frame);
        o.Frame = nullptr;
    }
    // Reached when no output has a logical rectangle yet.
    if (ok && infos.empty()) {
        error = QStringLiteral("The compositor reports no outputs.");
        return false;
    }
    if (!ok) {
        target.SetSize(0, 0);
        error = dispatched
                    ? QStringLiteral("The compositor could not copy the screen.")
                    : QStringLiteral("The compositor did not answer the screen copy in time.");
    }
    return ok;
}
