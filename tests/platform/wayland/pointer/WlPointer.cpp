// wl-pointer: a pointer for tests on wlroots compositors, through the virtual-pointer
// protocol. Actions run in order, each sent as one pointer frame and confirmed by a
// round trip:
//   extent W H      the layout's size in layout units (needed before any move)
//   move X Y        the pointer to (X, Y) in layout units
//   glide X Y N     to (X, Y) in N even steps from the last position
//   down B / up B   press or release button B: left, right or middle
//   wheel N         N wheel notches (positive: down, towards the user)
//   wait MS         pause
// usage: wl-pointer ACTION...   e.g. wl-pointer extent 2773 1080 move 10 10 down left
//        wl-pointer               reads lines of actions from standard input and
//                                 answers each with "ok" or "error ..." once done
// The compositor gives the seat a pointer only while a virtual one exists, and
// clients drop and remake theirs when it comes and goes: a test starts one reading
// from standard input before the program it drives and keeps it to the end.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
constexpr std::uint32_t kLeft = 0x110, kRight = 0x111, kMiddle = 0x112; // linux/input

struct TGlobals {
    wl_seat* Seat = nullptr;
    zwlr_virtual_pointer_manager_v1* Manager = nullptr;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto* g = static_cast<TGlobals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g->Seat)
        g->Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        g->Manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistry{Global, GlobalRemove};

std::uint32_t Now() {
    using namespace std::chrono;
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "wl-pointer: %s\n", message.c_str());
    return 2;
}

struct TPointer {
    wl_display* Display = nullptr;
    zwlr_virtual_pointer_v1* Device = nullptr;
    long ExtentW = 0, ExtentH = 0;
    double LastX = 0, LastY = 0;

    void MoveTo(double x, double y) {
        zwlr_virtual_pointer_v1_motion_absolute(Device, Now(), std::uint32_t(x + 0.5),
                                                std::uint32_t(y + 0.5), std::uint32_t(ExtentW),
                                                std::uint32_t(ExtentH));
        LastX = x;
        LastY = y;
    }
    void Frame() {
        zwlr_virtual_pointer_v1_frame(Device);
        wl_display_roundtrip(Display);
    }
    // Runs the actions; "" or what was wrong.
    std::string Run(const std::vector<std::string>& args);
};

bool ButtonCode(const std::string& name, std::uint32_t& code) {
    if (name == "left")
        code = kLeft;
    else if (name == "right")
        code = kRight;
    else if (name == "middle")
        code = kMiddle;
    else
        return false;
    return true;
}
} // namespace

std::string TPointer::Run(const std::vector<std::string>& args) {
    auto number = [&](std::size_t i) { return i < args.size() ? std::atof(args[i].c_str()) : -1; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "extent") {
            ExtentW = long(number(i + 1));
            ExtentH = long(number(i + 2));
            i += 2;
            if (ExtentW <= 0 || ExtentH <= 0) return "extent W H: two positive numbers";
            continue;
        }
        if (a == "wait") {
            std::this_thread::sleep_for(std::chrono::milliseconds(long(number(++i))));
            continue;
        }
        if (a == "move" || a == "glide") {
            if (ExtentW <= 0) return "extent W H first";
            const double x = number(i + 1), y = number(i + 2);
            if (x < 0 || y < 0 || x > ExtentW || y > ExtentH) return a + ": outside the extent";
            const int steps = a == "glide" ? std::max(1, int(number(i + 3))) : 1;
            i += a == "glide" ? 3 : 2;
            const double fromX = LastX, fromY = LastY;
            for (int s = 1; s <= steps; ++s) {
                MoveTo(fromX + (x - fromX) * s / steps, fromY + (y - fromY) * s / steps);
                Frame();
            }
            continue;
        }
        if (a == "down" || a == "up") {
            std::uint32_t code = 0;
            if (i + 1 >= args.size() || !ButtonCode(args[++i], code))
                return a + ": left, right or middle";
            zwlr_virtual_pointer_v1_button(Device, Now(), code,
                                           a == "down" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                       : WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (a == "wheel") {
            const int notches = int(number(++i));
            zwlr_virtual_pointer_v1_axis_source(Device, WL_POINTER_AXIS_SOURCE_WHEEL);
            zwlr_virtual_pointer_v1_axis_discrete(Device, Now(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                                  wl_fixed_from_int(15 * notches), notches);
        } else {
            return "unknown action " + a;
        }
        Frame();
    }
    return {};
}

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return Fail("no Wayland display");
    TGlobals g;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &g);
    wl_display_roundtrip(display);
    if (!g.Manager) return Fail("the compositor offers no virtual pointer");
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.Manager, g.Seat);

    TPointer p{display, pointer};
    int rc = 0;
    if (args.empty()) {
        // Lines from standard input, each answered.
        std::string line;
        while (std::getline(std::cin, line)) {
            std::istringstream words(line);
            std::vector<std::string> actions;
            for (std::string w; words >> w;)
                actions.push_back(w);
            const std::string error = p.Run(actions);
            std::cout << (error.empty() ? "ok" : "error " + error) << std::endl;
        }
    } else {
        const std::string error = p.Run(args);
        if (!error.empty()) rc = Fail(error);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(g.Manager);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return rc;
}
