; The replay choreography: one function per replay, named goal type_depth_width_variant, assembled by zkasm into
; art/presentation/replay_choreo.byte_code. Natives take their arguments in the order pushed:
;   0 AddCameraFocus bits   1 FilterDown seconds   2 FilterUp seconds   3 FreezeCamera   4 PlaySound name
;   5 PlaySoundAtVolume name volume   6 SeekToEvent bits offset   7 RunFor seconds   8 WaitForEvent bits offset
;   9 CutTo position   10 SetCameraFocus bits   11 SetFov degrees   12 SetSpeed speed   13 SetFovChange per second
;   14 SetSpeedChange per second   15 StopSound name
; Event bits: 1 ball in the net, 2 shot at goal, 4 ball received, 8 pass. Focus bits: 1 ball, 2 its owner, 4 the
; net, 8 the goalkeeper. Positions: 0 inside the net, 1 sideline, 2 ball to goal, 3 high up, 4-20 generic.
data zero 0.0
data lead_in -2.0
data long_lead_in -3.5
data normal 1.0
data slow 0.4
data slow_rise 0.3
data wide 55.0
data narrow 35.0
data zoom -4.0
data hold 1.5
data filter 0.5
string whoosh "WORLDSFX_HUD_REPLAY_SWIPE"

; The ball's run into the net seen from the sideline, then the net's view slowed down.
function FollowToNet
    enter 0
    pushbyte 1
    native 10
    pushd wide
    native 11
    pushd normal
    native 12
    pushd filter
    native 1
    pushbyte 1
    pushd zero
    native 8
    pushbyte 0
    native 9
    pushbyte 5
    native 10
    pushd slow
    native 12
    pushd slow_rise
    native 14
    pushd hold
    native 7
    pushd filter
    native 2
    leave 0
    return 0

function NORMAL_SHOT_MID_CENTER_0
    enter 0
    pushbyte 2
    pushd lead_in
    native 6
    pushbyte 1
    native 9
    call FollowToNet
    leave 0
    return 0

function NORMAL_SHOT_MID_CENTER_1
    enter 0
    pushbyte 2
    pushd lead_in
    native 6
    pushbyte 3
    native 9
    pushd zoom
    native 13
    call FollowToNet
    leave 0
    return 0

function NORMAL_SHOT_CLOSE_CENTER_0
    enter 0
    pushbyte 2
    pushd lead_in
    native 6
    pushbyte 2
    native 9
    pushbyte 8
    native 0
    call FollowToNet
    leave 0
    return 0

function NORMAL_SHOT_DEEP_CENTER_0
    enter 0
    pushbyte 2
    pushd long_lead_in
    native 6
    pushbyte 3
    native 9
    pushs whoosh
    native 4
    call FollowToNet
    leave 0
    return 0

function ONE_TIMER_MID_CENTER_0
    enter 0
    pushbyte 4
    pushd lead_in
    native 6
    pushbyte 4
    native 9
    pushbyte 2
    native 0
    call FollowToNet
    leave 0
    return 0

function SHOOT_TO_SCORE_MID_CENTER_0
    enter 0
    pushbyte 2
    pushd long_lead_in
    native 6
    pushbyte 1
    native 9
    pushd narrow
    native 11
    pushbyte 3
    native 0
    pushbyte 1
    pushd zero
    native 8
    native 3
    pushd hold
    native 7
    leave 0
    return 0
