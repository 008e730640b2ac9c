// GapiApp: input, display and frame forwarding of the application object.
#include "app/GapiApp.h"

#include <new>

#include "app/AppContext.h"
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
