/*
 * Holds the clipboard selection through wlroots data control on a Wayland connection of its own.
 * The constructor binds a seat and the manager in one round trip, creates a device, and hands the
 * connection's fd to a QSocketNotifier so that Pump dispatches events from Qt's loop. SetImage
 * replaces any earlier source with a new one offering the image types and makes it the selection.
 * Each send request starts a detached thread that takes the encoding from TOffered, cached per
 * MIME type under its mutex, and writes it into the request's fd. When the compositor cancels the
 * source or finishes the device, the source and the state's TOffered reference are dropped, while
 * serving threads keep their own references.
 */
#include "platform/wayland/WlDataControl.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QBuffer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {
// The picture on offer and what has been encoded of it, shared with the threads
// that write it out.
struct TOffered {
    QImage Image;
    std::function<QByteArray()> Png;
    std::mutex Lock;
    std::map<QByteArray, QByteArray> Encoded; // by MIME type

    // Lock is held across encoding, so concurrent requests for one type encode it once while the
    // others wait. An empty result is cached like any other.
    QByteArray Data(const QByteArray& mimeType) {
        const std::lock_guard<std::mutex> hold(Lock);
        auto it = Encoded.find(mimeType);
        if (it != Encoded.end()) return it->second;
        QByteArray data;
        // The PNG callback is used only for image/png; when it is unset or returns nothing, Qt
        // encodes instead.
        if (mimeType == "image/png" && Png) data = Png();
        if (data.isEmpty()) {
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            // The format name is the MIME subtype, so "image/jpeg" passes "jpeg". If saving fails,
            // data stays empty and zero bytes are served for that type.
            Image.save(&buffer, mimeType.mid(mimeType.indexOf('/') + 1).constData());
        }
        return Encoded[mimeType] = data;
    }
};
} // namespace

struct TWlDataControl::TState {
    wl_display* Display = nullptr;
    wl_registry* Registry = nullptr;
    wl_seat* Seat = nullptr;
    zwlr_data_control_manager_v1* Manager = nullptr;
    zwlr_data_control_device_v1* Device = nullptr;
    zwlr_data_control_source_v1* Source = nullptr;
    // The latest selection offer is kept only so it can be destroyed; it is never read.
    zwlr_data_control_offer_v1* Offer = nullptr; // the latest selection's, ours included
    std::unique_ptr<QSocketNotifier> Reader;
    std::shared_ptr<TOffered> Offered;

    ~TState() {
        // The notifier goes first so that Pump cannot run during teardown. Protocol objects are
        // then destroyed before the display is disconnected.
        Reader.reset();
        DropSource();
        if (Offer) zwlr_data_control_offer_v1_destroy(Offer);
        if (Device) zwlr_data_control_device_v1_destroy(Device);
        if (Manager) zwlr_data_control_manager_v1_destroy(Manager);
        if (Seat) wl_seat_destroy(Seat);
        if (Registry) wl_registry_destroy(Registry);
        if (Display) wl_display_disconnect(Display);
    }

    void DropSource() {
        if (Source) zwlr_data_control_source_v1_destroy(Source);
        Source = nullptr;
        // This releases only the state's reference; serving threads hold their own and keep the
        // picture until they finish.
        Offered.reset();
    }

    // Reads what the compositor sent and handles it; sends what is queued.
    void Pump() {
        // prepare_read fails when events are already queued, in which case reading is skipped and
        // the queued events are dispatched directly.
        if (wl_display_prepare_read(Display) == 0) {
            if (wl_display_read_events(Display) != 0) {
                // The connection broke: nothing more is served.
                Reader.reset();
                return;
            }
        }
        wl_display_dispatch_pending(Display);
        // The flush sends any requests the event handlers made, such as destroying an offer.
        wl_display_flush(Display);
    }
};

namespace {

// Writes the picture to fd on a thread of its own, so that a slow reader holds up
// nothing; a reader that goes away early ends the write (no SIGPIPE).
void Serve(std::shared_ptr<TOffered> offered, const QByteArray& mimeType, int fd) {
    // The thread captures its own shared_ptr, so the picture outlives a DropSource that happens
    // mid-write.
    std::thread([offered, mimeType, fd] {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        // With SIGPIPE blocked in this thread, a reader that closes early makes write fail with
        // EPIPE instead of killing the process.
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        // The fd is made blocking so that a slow reader makes write wait rather than fail with
        // EAGAIN.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        const QByteArray data = offered->Data(mimeType);
        const char* p = data.constData();
        qsizetype left = data.size();
        while (left > 0) {
            const ssize_t n = write(fd, p, std::size_t(left));
            if (n < 0 && errno == EINTR) continue;
            // A write error or a zero-byte write ends the transfer; whatever remains is not sent.
            if (n <= 0) break;
            p += n;
            left -= n;
        }
        // Closing the fd tells the reader that the data is complete.
        close(fd);
    }).detach();
}

void OnSend(void* data, zwlr_data_control_source_v1*, const char* mimeType, int32_t fd) {
    auto* s = static_cast<TWlDataControl::TState*>(data);
    const QByteArray type(mimeType);
    // A request arriving after the source was dropped, or for a type not in ImageTypes, gets its
    // fd closed at once, so the reader receives no data. Every fd is closed either here or by
    // Serve.
    if (!s->Offered || !TWlDataControl::ImageTypes().contains(QString::fromLatin1(type))) {
        close(fd);
        return;
    }
    Serve(s->Offered, type, fd);
}

void OnCancelled(void* data, zwlr_data_control_source_v1*) {
    // Another client took the selection, so Serving turns false.
    static_cast<TWlDataControl::TState*>(data)->DropSource();
}

const zwlr_data_control_source_v1_listener kSourceListener = {OnSend, OnCancelled};

void OnDataOffer(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}

// Offers are only announced here; each is released when the next one comes.
void OnSelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    auto* s = static_cast<TWlDataControl::TState*>(data);
    // A repeated offer is kept rather than destroyed twice. A null offer, meaning the selection
    // was cleared, just releases the previous one.
    if (s->Offer && s->Offer != offer) zwlr_data_control_offer_v1_destroy(s->Offer);
    s->Offer = offer;
}

void OnPrimarySelection(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    // Primary-selection offers are not kept; each is destroyed on arrival.
    if (offer) zwlr_data_control_offer_v1_destroy(offer);
}

void OnFinished(void* data, zwlr_data_control_device_v1*) {
    auto* s = static_cast<TWlDataControl::TState*>(data);
    s->DropSource();
    // The device can no longer be used. With Device null, Available and SetImage refuse from now
    // on.
    zwlr_data_control_device_v1_destroy(s->Device);
    s->Device = nullptr;
}

const zwlr_data_control_device_v1_listener kDeviceListener = {OnDataOffer, OnSelection, OnFinished,
                                                              OnPrimarySelection};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto* s = static_cast<TWlDataControl::TState*>(data);
    // Only the first seat is bound; version 1 suffices because the seat is only passed to
    // get_data_device.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !s->Seat)
        s->Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        s->Manager = static_cast<zwlr_data_control_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_data_control_manager_v1_interface, std::min(version, 2u)));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

} // namespace

TWlDataControl::TWlDataControl(const char* displayName) : F(std::make_unique<TState>()) {
    F->Display = wl_display_connect(displayName);
    if (!F->Display) return;
    F->Registry = wl_display_get_registry(F->Display);
    wl_registry_add_listener(F->Registry, &kRegistryListener, F.get());
    // The first round trip delivers the globals, so Seat and Manager are known afterwards.
    wl_display_roundtrip(F->Display);
    // Without a seat or the manager, no device or notifier is made and Available stays false.
    if (!F->Seat || !F->Manager) return;
    F->Device = zwlr_data_control_manager_v1_get_data_device(F->Manager, F->Seat);
    zwlr_data_control_device_v1_add_listener(F->Device, &kDeviceListener, F.get());
    // The second round trip receives the device's initial selection events.
    wl_display_roundtrip(F->Display);
    F->Reader =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(F->Display), QSocketNotifier::Read);
    // The raw state pointer stays valid because the notifier belongs to the state and is reset
    // first in its destructor.
    QObject::connect(F->Reader.get(), &QSocketNotifier::activated, [s = F.get()] { s->Pump(); });
}

TWlDataControl::~TWlDataControl() = default;

bool TWlDataControl::Available() const {
    // Both the device and the notifier are needed: a finished device or a broken connection each
    // make this false.
    return F->Device && F->Reader;
}

QStringList TWlDataControl::ImageTypes() {
    return {QStringLiteral("image/png"), QStringLiteral("image/bmp"), QStringLiteral("image/jpeg"),
            QStringLiteral("image/ppm")};
}

bool TWlDataControl::SetImage(const QImage& image, std::function<QByteArray()> png) {
    if (!Available() || image.isNull()) return false;
    // Any earlier source is destroyed first, so only one picture is ever offered at a time.
    F->DropSource();
    F->Source = zwlr_data_control_manager_v1_create_data_source(F->Manager);
    zwlr_data_control_source_v1_add_listener(F->Source, &kSourceListener, F.get());
    for (const QString& type : ImageTypes())
        zwlr_data_control_source_v1_offer(F->Source, type.toLatin1().constData());
    F->Offered = std::make_shared<TOffered>();
    F->Offered->Image = image;
    F->Offered->Png = std::move(png);
    // The PNG is what programs paste: made at once, while nobody waits for it.
    std::thread([offered = F->Offered] { offered->Data("image/png"); }).detach();
    zwlr_data_control_device_v1_set_selection(F->Device, F->Source);
    // Our own selection comes back as an offer: once it has, the selection is ours.
    return wl_display_roundtrip(F->Display) >= 0 && F->Source;
}

bool TWlDataControl::Serving() const {
    // This turns false once the compositor cancels the source or the device finishes.
    return F->Source != nullptr;
}
