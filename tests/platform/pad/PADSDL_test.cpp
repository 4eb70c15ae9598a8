// The SDL backend with one of SDL's virtual game controllers: its buttons, sticks and triggers reach PADRead,
// and unplugging it frees the port. Needs no display.
#include "platform/pad/PAD.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

TEST(PADRead, VirtualSDLControllerReachesPortZero)
{
    PADSetBackend(nullptr);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER)) << SDL_GetError();

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(nullptr, joystick) << SDL_GetError();

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);

    // The first read opens the controller; values settle from the next update on.
    PADStatus status[PAD_MAX_CONTROLLERS];
    PADRead(status);
    EXPECT_EQ(PAD_CHAN0_BIT, PADRead(status) & PAD_CHAN0_BIT);
    PADClampCircle(status);
    EXPECT_EQ(PAD_ERR_NONE, status[0].err);
    EXPECT_EQ(PAD_BUTTON_A | PAD_BUTTON_B | PAD_BUTTON_START | PAD_TRIGGER_R, status[0].button);
    EXPECT_EQ(PAD_STICK_RADIUS, status[0].stickX);
    EXPECT_EQ(0, status[0].stickY);
    EXPECT_EQ(PAD_SUBSTICK_RADIUS, status[0].substickY); // SDL's y grows downwards, ours upwards
    EXPECT_EQ(PAD_TRIGGER_MAX, status[0].triggerRight);
    EXPECT_EQ(0, status[0].triggerLeft);
    PADControlMotor(0, PAD_MOTOR_RUMBLE); // a virtual pad has no motor: must simply be harmless
    PADControlMotor(0, PAD_MOTOR_STOP_HARD);

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    PADRead(status);
    EXPECT_EQ(PAD_ERR_NO_CONTROLLER, status[0].err); // no window, so no keyboard either
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
