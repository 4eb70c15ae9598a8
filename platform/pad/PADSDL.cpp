// The default pad backend: SDL2 game controllers on ports 0 to 3 (hot-plugged, with rumble), and the keyboard
// as port 0 while port 0 has no controller.
//
// Controllers take the lowest free port when they appear and keep it until they are unplugged. Layout (SDL's
// positional names): south face button A, west B, east X, north Y; Start; either shoulder Z; D-pad; left stick,
// right stick (second stick); the analog triggers L and R, whose digital bits are set from half travel.
//
// Keyboard (key positions of a US layout, so other layouts keep the same places):
//   arrow keys       main stick             I J K L      second stick (up, left, down, right)
//   T F G H          D-pad (up, left, down, right)
//   Space            A                      X            B
//   C                X                      V            Y
//   Q                L trigger, full        E            R trigger, full
//   Z                Z                      Return       Start
// The keyboard is read only while a window of ours has keyboard focus; the window's owner creates it and pumps
// its events, so without a window (headless runs) port 0 reads as no controller unless a controller is present.
#include "platform/pad/PAD_local.h"

#include "platform/os/OS.h"

#include <SDL2/SDL.h>

namespace {

class padSDLBackend : public padBackend {
public:
    void Read(PADStatus status[PAD_MAX_CONTROLLERS]) override;
    void Reset(u32) override {}
    void ControlMotor(s32 chan, u32 command) override;

private:
    bool Start();
    void DropUnplugged();
    void OpenNew();
    static void ReadController(SDL_GameController* controller, PADStatus& s);
    static bool ReadKeyboard(PADStatus& s);

    static constexpr u32 kScanReads = 30;

    bool mbTried = false;
    bool mbStarted = false;
    u32 mReadsSinceScan = kScanReads; // the first read looks for devices
    SDL_GameController* mControllers[PAD_MAX_CONTROLLERS] = {};
    SDL_JoystickID mIds[PAD_MAX_CONTROLLERS] = {};
};

// SDL axes run -32768..32767 (y down); raw pad values run to the radius plus the dead zone (y up).
s8 AxisToRaw(Sint16 value, s32 rawMax, bool flip)
{
    s32 v = (static_cast<s32>(value) * rawMax) / 32767;
    if (flip)
        v = -v;
    if (v > rawMax)
        v = rawMax;
    if (v < -rawMax)
        v = -rawMax;
    return static_cast<s8>(v);
}

u8 TriggerToRaw(Sint16 value)
{
    const s32 v = value <= 0 ? 0 : (static_cast<s32>(value) * PAD_TRIGGER_MAX) / 32767;
    return static_cast<u8>(v > PAD_TRIGGER_MAX ? PAD_TRIGGER_MAX : v);
}

bool padSDLBackend::Start()
{
    if (mbTried)
        return mbStarted;
    mbTried = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        OSReport("Error: game controllers unavailable: %s\n", SDL_GetError());
        return false;
    }
    // State is polled once per retrace; controller events would only pile up in the queue.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    mbStarted = true;
    return true;
}

void padSDLBackend::DropUnplugged()
{
    for (s32 port = 0; port < PAD_MAX_CONTROLLERS; ++port) {
        if (mControllers[port] && !SDL_GameControllerGetAttached(mControllers[port])) {
            SDL_GameControllerClose(mControllers[port]);
            mControllers[port] = nullptr;
        }
    }
}

void padSDLBackend::OpenNew()
{
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        if (!SDL_IsGameController(device))
            continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        s32 freePort = -1;
        bool open = false;
        for (s32 port = 0; port < PAD_MAX_CONTROLLERS; ++port) {
            if (mControllers[port] && mIds[port] == id)
                open = true;
            else if (!mControllers[port] && freePort < 0)
                freePort = port;
        }
        if (open || freePort < 0)
            continue;
        SDL_GameController* controller = SDL_GameControllerOpen(device);
        if (!controller)
            continue;
        mControllers[freePort] = controller;
        mIds[freePort] = id;
    }
}

void padSDLBackend::ReadController(SDL_GameController* c, PADStatus& s)
{
    static const struct {
        SDL_GameControllerButton mButton;
        u16 mBit;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_BUTTON_LEFT},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_BUTTON_RIGHT},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_BUTTON_DOWN},  {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_BUTTON_UP},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_TRIGGER_Z}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_TRIGGER_Z},
        {SDL_CONTROLLER_BUTTON_A, PAD_BUTTON_A},             {SDL_CONTROLLER_BUTTON_X, PAD_BUTTON_B},
        {SDL_CONTROLLER_BUTTON_B, PAD_BUTTON_X},             {SDL_CONTROLLER_BUTTON_Y, PAD_BUTTON_Y},
        {SDL_CONTROLLER_BUTTON_START, PAD_BUTTON_START},
    };
    for (const auto& b : buttons) {
        if (SDL_GameControllerGetButton(c, b.mButton))
            s.button |= b.mBit;
    }
    s.stickX = AxisToRaw(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX), PAD_STICK_RAW_MAX, false);
    s.stickY = AxisToRaw(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY), PAD_STICK_RAW_MAX, true);
    s.substickX = AxisToRaw(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX), PAD_SUBSTICK_RAW_MAX, false);
    s.substickY = AxisToRaw(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY), PAD_SUBSTICK_RAW_MAX, true);
    s.triggerLeft = TriggerToRaw(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    s.triggerRight = TriggerToRaw(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    if (s.triggerLeft >= PAD_TRIGGER_MAX / 2)
        s.button |= PAD_TRIGGER_L;
    if (s.triggerRight >= PAD_TRIGGER_MAX / 2)
        s.button |= PAD_TRIGGER_R;
    s.err = PAD_ERR_NONE;
}

bool padSDLBackend::ReadKeyboard(PADStatus& s)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GetKeyboardFocus())
        return false;
    // The key state is as of the frame's event pump (gxHostPollQuit).
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    auto down = [&](SDL_Scancode code) { return code < count && keys[code] != 0; };
    auto axis = [&](SDL_Scancode minus, SDL_Scancode plus, s32 rawMax) {
        return static_cast<s8>((down(plus) ? rawMax : 0) - (down(minus) ? rawMax : 0));
    };
    static const struct {
        SDL_Scancode mKey;
        u16 mBit;
    } keyButtons[] = {
        {SDL_SCANCODE_F, PAD_BUTTON_LEFT}, {SDL_SCANCODE_H, PAD_BUTTON_RIGHT},    {SDL_SCANCODE_G, PAD_BUTTON_DOWN},
        {SDL_SCANCODE_T, PAD_BUTTON_UP},   {SDL_SCANCODE_Z, PAD_TRIGGER_Z},       {SDL_SCANCODE_E, PAD_TRIGGER_R},
        {SDL_SCANCODE_Q, PAD_TRIGGER_L},   {SDL_SCANCODE_SPACE, PAD_BUTTON_A},    {SDL_SCANCODE_X, PAD_BUTTON_B},
        {SDL_SCANCODE_C, PAD_BUTTON_X},    {SDL_SCANCODE_V, PAD_BUTTON_Y},        {SDL_SCANCODE_RETURN, PAD_BUTTON_START},
    };
    for (const auto& k : keyButtons) {
        if (down(k.mKey))
            s.button |= k.mBit;
    }
    s.stickX = axis(SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, PAD_STICK_RAW_MAX);
    s.stickY = axis(SDL_SCANCODE_DOWN, SDL_SCANCODE_UP, PAD_STICK_RAW_MAX);
    s.substickX = axis(SDL_SCANCODE_J, SDL_SCANCODE_L, PAD_SUBSTICK_RAW_MAX);
    s.substickY = axis(SDL_SCANCODE_K, SDL_SCANCODE_I, PAD_SUBSTICK_RAW_MAX);
    s.triggerLeft = down(SDL_SCANCODE_Q) ? PAD_TRIGGER_MAX : 0;
    s.triggerRight = down(SDL_SCANCODE_E) ? PAD_TRIGGER_MAX : 0;
    s.err = PAD_ERR_NONE;
    return true;
}

void padSDLBackend::Read(PADStatus status[PAD_MAX_CONTROLLERS])
{
    for (s32 port = 0; port < PAD_MAX_CONTROLLERS; ++port) {
        status[port] = PADStatus{};
        status[port].err = PAD_ERR_NO_CONTROLLER;
    }
    if (Start()) {
        // SDL's update also looks for newly attached devices, a system call that costs more than the rest of a
        // read: with no controller open it runs on every kScanReads-th read only (a controller plugged in is
        // found within half a second); open controllers are updated on every read.
        bool anyOpen = false;
        for (SDL_GameController* controller : mControllers)
            anyOpen = anyOpen || controller != nullptr;
        if (anyOpen || mReadsSinceScan >= kScanReads) {
            SDL_GameControllerUpdate();
            mReadsSinceScan = 0;
        } else {
            ++mReadsSinceScan;
        }
        DropUnplugged();
        OpenNew();
        for (s32 port = 0; port < PAD_MAX_CONTROLLERS; ++port) {
            if (mControllers[port])
                ReadController(mControllers[port], status[port]);
        }
    }
    if (!mControllers[0])
        ReadKeyboard(status[0]);
}

void padSDLBackend::ControlMotor(s32 chan, u32 command)
{
    SDL_GameController* controller = mControllers[chan];
    if (!controller)
        return;
    // A rumble runs until stopped; SDL wants a duration, so ask for its longest and rely on the stop.
    if (command == PAD_MOTOR_RUMBLE)
        SDL_GameControllerRumble(controller, 0xFFFF, 0xFFFF, 0xFFFF);
    else
        SDL_GameControllerRumble(controller, 0, 0, 0);
}

} // namespace

padBackend* PADSDLBackend()
{
    static padSDLBackend theBackend;
    return &theBackend;
}
