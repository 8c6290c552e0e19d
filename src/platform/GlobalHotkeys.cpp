#include "platform/GlobalHotkeys.h"

#include "platform/x11/X11GlobalHotkeys.h"

std::unique_ptr<GlobalHotkeys> GlobalHotkeys::Create() {
    return std::make_unique<X11GlobalHotkeys>();
}
