; The cut-scene triggers: one function per scene (its file name without the extension), or "all_" and the rest of
; the name for every scene of that kind (the default scenes start with their team's name, so "all_" serves them all). Each native adds one trigger; the first argument is its frame (30 a second).
data f0 0.0
data f15 15.0
data f30 30.0
data f45 45.0
data slow 0.5
data normal 1.0
string goal "Goal"
string high "High"
string low "Low"
string winner "Winner"
string cup "Cup"
string fx "spark_burst"
string bip "bip01"
string roar "CROWDSFX_EVENT_ANT_BIG"
string none ""
string flyby "Flyby"
string enter_home "EnterStadiumHome"
string enter_away "EnterStadiumAway"

; native 7  AddEventTrigger (time, type text, param text)
; native 0  AddEffectTrigger (time, effect group, target, lifetime)
; native 5  AddSoundTrigger (time, sound, target)
; native 8  AddRegisterGoalAudioTrigger (time)
; native 14 AddTimeDilationTrigger (time, factor)
function all_goal_high_01
    enter 0
    pushd f0
    pushs goal
    pushs high
    native 7
    pushd f15
    pushs fx
    pushs bip
    pushbyte 0
    native 0
    pushd f30
    pushs roar
    pushs none
    native 5
    leave 0
    return 0
function all_goal_low_01
    enter 0
    pushd f0
    pushs goal
    pushs low
    native 7
    pushd f15
    pushd slow
    native 14
    pushd f30
    pushd normal
    native 14
    leave 0
    return 0
function all_match_winner_01
    enter 0
    pushd f0
    native 8
    pushd f15
    pushs goal
    pushs winner
    native 7
    leave 0
    return 0
function all_cup_trophy_01
    enter 0
    pushd f45
    pushs goal
    pushs cup
    native 7
    leave 0
    return 0
; The opening: the fly-over has the announcer welcome everybody, each run-in names its team's captain. The fly-over
; is named after its stadium's level, so its "all_" function is that of the name's rest: stadium_flyby (Zibbo,
; Gorrik, Jorvel, Super), palace_flyby, vessa_flyby and flyby (Skarnhold).
function Welcome
    enter 0
    pushd f0
    pushs flyby
    pushs none
    native 7
    leave 0
    return 0
function all_stadium_flyby
    enter 0
    call Welcome
    leave 0
    return 0
function all_palace_flyby
    enter 0
    call Welcome
    leave 0
    return 0
function all_vessa_flyby
    enter 0
    call Welcome
    leave 0
    return 0
function all_flyby
    enter 0
    call Welcome
    leave 0
    return 0
function all_home_run_to_center
    enter 0
    pushd f0
    pushs enter_home
    pushs none
    native 7
    leave 0
    return 0
function all_away_run_to_center
    enter 0
    pushd f0
    pushs enter_away
    pushs none
    native 7
    leave 0
    return 0
