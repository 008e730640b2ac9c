// GapiApp: input, display and frame forwarding of the application object,
// and the key codes and stylus points of window messages.
#include "app/GapiApp.h"

#include <new>

#include "context/AppContext.h"
#include "util/Stream.h"
#include "util/System.h"

GapiApp::GapiApp() {
    platform::OpenInput();
    keyList = platform::GetDefaultKeys();
    FileInStream flag(GetAppDir() + "Double.zoq");
    pixelDoubling = flag.IsOpen() ? 1 : 0;
}

GapiApp::~GapiApp() {
    platform::CloseInput();
    DestroyContext();
}

void GapiApp::DestroyContext() {
    context.reset();
}

bool GapiApp::Init() {
    if (!context) {
        context.reset(new (std::nothrow) AppContext());
    }
    return context != nullptr;
}

bool GapiApp::OpenDisplay(platform::Window window) {
    if (!context) {
        return false;
    }
    context->display.Create(window, pixelDoubling);
    platform::OpenDisplay(window);
    context->display.properties = platform::GetDisplayProperties();
    displayOpen = 1;
    return true;
}

bool GapiApp::CloseDisplay() {
    platform::CloseDisplay();
    platform::EndDraw();
    if (context) {
        context->display.Release();
    }
    return true;
}

bool GapiApp::LoadSounds() {
    return true;
}

bool GapiApp::Update(float dt, int paused) {
    return context && context->Update(dt, paused);
}

bool GapiApp::Render() {
    if (displayOpen == 1 && context) {
        return context->Render();
    }
    return true;
}

bool GapiApp::KeyDownEvent(uint32_t vk) {
    if (!context) {
        return true;
    }
    const int slot = KeySlotFor(keyList, vk);
    if (slot != kNoKeySlot) {
        context->input.held[slot] = 1;
    }
    return true;
}

bool GapiApp::KeyUpEvent(uint32_t vk) {
    if (!context) {
        return true;
    }
    const int slot = KeySlotFor(keyList, vk);
    if (slot != kNoKeySlot) {
        context->input.held[slot] = 0;
        context->input.released[slot] = 1;
    }
    return true;
}

bool GapiApp::StylusMoveEvent(uintptr_t, Point point) {
    if (!context) {
        return true;
    }
    context->input.stylusMoved = 1;
    context->input.stylusMovePos = point;
    return true;
}

bool GapiApp::StylusDownEvent(uintptr_t, Point point) {
    if (!context) {
        return true;
    }
    context->input.stylusDown = 1;
    context->input.stylusDownPos = point;
    return true;
}

bool GapiApp::StylusUpEvent(uintptr_t, Point point) {
    if (!context) {
        return true;
    }
    context->input.stylusUp = 1;
    context->input.stylusUpPos = point;
    return true;
}

int KeySlotFor(const platform::KeyList& keys, uint32_t vk) {
    if (vk >= 0x30 && vk <= 0x3A) {
        return static_cast<int>(vk - 0x25);
    }
    if (vk == keys.up) {
        return KeyUp;
    }
    if (vk == keys.down) {
        return KeyDown;
    }
    if (vk == keys.left) {
        return KeyLeft;
    }
    if (vk == keys.right) {
        return KeyRight;
    }
    if (vk == keys.start) {
        return KeyStart;
    }
    if (vk >= platform::VkApp1 && vk <= platform::VkApp4) {
        return static_cast<int>(vk - platform::VkApp1);
    }
    if (vk == keys.a) {
        return KeyA;
    }
    if (vk == keys.b) {
        return KeyB;
    }
    if (vk == keys.c) {
        return KeyC;
    }
    if (vk == platform::VkF8) {
        return KeyF8;
    }
    if (vk == platform::VkF9) {
        return KeyF9;
    }
    return kNoKeySlot;
}

Point StylusPoint(intptr_t lParam, bool pixelDoubling) {
    const uint32_t packed = static_cast<uint32_t>(lParam);
    if (pixelDoubling) {
        return Point(static_cast<int32_t>((packed & 0xFFFF) >> 1),
                     static_cast<int32_t>(packed >> 17));
    }
    return Point(static_cast<int32_t>(packed & 0xFFFF), static_cast<int32_t>(packed >> 16));
}
