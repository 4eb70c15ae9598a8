// Our stand-in for the console's controller library: four ports read from SDL2 game controllers and the
// keyboard, or from a backend that tests script. Everything here runs on the main thread: the sampling callback
// is called right after each video retrace (VIWaitForRetrace), never from another thread.
#pragma once

#include "platform/base/PlatformTypes.h"

constexpr s32 PAD_MAX_CONTROLLERS = 4;

// Bits of PADStatus::button.
constexpr u16 PAD_BUTTON_LEFT = 0x0001;
constexpr u16 PAD_BUTTON_RIGHT = 0x0002;
constexpr u16 PAD_BUTTON_DOWN = 0x0004;
constexpr u16 PAD_BUTTON_UP = 0x0008;
constexpr u16 PAD_TRIGGER_Z = 0x0010;
constexpr u16 PAD_TRIGGER_R = 0x0020;
constexpr u16 PAD_TRIGGER_L = 0x0040;
constexpr u16 PAD_BUTTON_A = 0x0100;
constexpr u16 PAD_BUTTON_B = 0x0200;
constexpr u16 PAD_BUTTON_X = 0x0400;
constexpr u16 PAD_BUTTON_Y = 0x0800;
constexpr u16 PAD_BUTTON_START = 0x1000;

// PADStatus::err.
constexpr s8 PAD_ERR_NONE = 0;
constexpr s8 PAD_ERR_NO_CONTROLLER = -1;
constexpr s8 PAD_ERR_NOT_READY = -2;
constexpr s8 PAD_ERR_TRANSFER = -3;

// Channel bits of the ports, for PADReset masks.
constexpr u32 PAD_CHAN0_BIT = 0x80000000u;
constexpr u32 PAD_CHAN1_BIT = 0x40000000u;
constexpr u32 PAD_CHAN2_BIT = 0x20000000u;
constexpr u32 PAD_CHAN3_BIT = 0x10000000u;

// PADControlMotor commands.
constexpr u32 PAD_MOTOR_STOP = 0;
constexpr u32 PAD_MOTOR_RUMBLE = 1;
constexpr u32 PAD_MOTOR_STOP_HARD = 2;

// Ranges. Backends deliver raw stick values in which full deflection is the radius plus the dead zone;
// PADClampCircle removes the dead zone and caps the stick at its radius, so full deflection reads +-56 (main)
// and +-44 (second). Triggers run from 0 (released) to PAD_TRIGGER_MAX (fully pressed).
constexpr s32 PAD_STICK_RADIUS = 56;
constexpr s32 PAD_SUBSTICK_RADIUS = 44;
constexpr s32 PAD_STICK_DEAD_ZONE = 10;
constexpr s32 PAD_STICK_RAW_MAX = PAD_STICK_RADIUS + PAD_STICK_DEAD_ZONE;
constexpr s32 PAD_SUBSTICK_RAW_MAX = PAD_SUBSTICK_RADIUS + PAD_STICK_DEAD_ZONE;
constexpr s32 PAD_TRIGGER_MAX = 150;

// One port's sample. Sticks: y positive is up. analogA/analogB are always 0 here.
struct PADStatus {
    u16 button;
    s8 stickX;
    s8 stickY;
    s8 substickX;
    s8 substickY;
    u8 triggerLeft;
    u8 triggerRight;
    u8 analogA;
    u8 analogB;
    s8 err;
};

// Fills status[0..3] with the current state of the four ports; a port's err says whether its record is valid
// (a port without a controller reads as all zero with PAD_ERR_NO_CONTROLLER). Returns the channel bits of the
// ports that read without error.
u32 PADRead(PADStatus status[PAD_MAX_CONTROLLERS]);
// Clamps both sticks of the four records in place: a stick within the dead zone reads 0, beyond it the dead zone
// is taken off the length and the length capped at the stick's radius, keeping the direction.
void PADClampCircle(PADStatus status[PAD_MAX_CONTROLLERS]);
// Re-initialises the ports whose channel bits are in `mask`. Always succeeds here.
bool PADReset(u32 mask);
// PAD_MOTOR_RUMBLE starts port `chan`'s motor until a stop; both stops end it. Other ports and commands are
// ignored.
void PADControlMotor(s32 chan, u32 command);

// Installs the function called after each sampling, that is once after every video retrace; null removes it.
// Returns the previous one.
using PADSamplingCallback = void (*)();
PADSamplingCallback PADSetSamplingCallback(PADSamplingCallback callback);
// The serial interface's sampling rate; 0 (the only value used) samples once per video retrace, and so does
// any other value here.
void SISetSamplingRate(u32 msec);

// Where samples come from. The default backend (PADSetBackend(nullptr)) reads SDL2 game controllers, with the
// keyboard as port 0 while port 0 has no controller; SDL is started on its first read. Tests install a
// scripted backend (PADScripted.h) before the first read so SDL is never started.
class padBackend {
public:
    virtual ~padBackend() {}
    virtual void Read(PADStatus status[PAD_MAX_CONTROLLERS]) = 0;
    virtual void Reset(u32 mask) = 0;
    virtual void ControlMotor(s32 chan, u32 command) = 0;
};
// Selects the backend (not owned); null selects the default. Returns the previous selection (null = default).
padBackend* PADSetBackend(padBackend* backend);
