; The match presentation: one function per entry the director runs, assembled by zkasm into
; art/presentation/presentation.byte_code. Natives take their arguments in the order pushed:
;   0 BeginSkippable   1 EndSkippable   2 WaitForever   3 SetInterruptWipe name   4 LoadJumbotron kind
;   5 LoadNis name target offset   6 StartAutoReplay type (6 goal, 7 highlight)   7 PlayCharacterDirection
;   8 PlayHighlights   9 PlayJumbotron   10 PlayNis   11 PlayCupTrophyOrHighlights   12 PlaySound name
;   13 PlaySoundAtVolume name volume   15 RaiseNisEvent type param   16 SaveGoalHighlight
;   17 SetCrowdState state (0 idle, 1 happy, 2 excited)   18 ShowCupTrophy visible
;   19 StartOverlay name delay length (-15: until stopped)   20 StopStreams   21 StopJumbotron   22 StopOverlay
;   24 ResetJumbotron   25 WaitForReplay   26 WaitForCharacterDirection   27 WaitForNisTimeLeft seconds
;   28 Wipe name
; Big-screen clips: 1 kick-off, 2 goal, 5 the winning captain. Cut-scene targets: 1 the stadium (its scenes start
; with its lower-case level name), 2 the home captain, 3 the away captain (a run-in played mirrored), 9 the
; winning captain (the side that scored last or won); a captain's target chooses among the scenes that start with
; that team's name. Stadium offsets: 0 none.
data zero 0.0
data half 0.5
data two 2.0
data until_stopped -15.0
string wipe "swipe"
string cut "cut"
string fade "fade_black"
string entrance "home_run_to_center"
string away_entrance "away_run_to_center"
string flyby "flyby"
string winner "winner"
string trophy "trophy"
string goal "goal"
string end "end"

; Nothing presented: waits for ever.
function Idle
    enter 0
    native 2
    leave 0
    return 0

; The opening: a fly-over of the empty stadium (its trigger: the announcer's welcome), then the home team runs in,
; then the away team (the same run under its own name, mirrored); each run-in's trigger has its captain named. The
; big screen plays its kick-off clip throughout. Each scene is read while the one before plays and starts when it
; ends. A skip cuts straight to the field. (No wait for the characters' direction here: the match stands still in
; the cut-scene state, so that wait would only end on its own limit of simulation time, which does not pass.)
function GameBegin
    enter 0
    pushbyte 1
    native 4
    pushbyte 1
    native 17
    native 0
    pushs cut
    native 3
    pushs flyby
    pushbyte 1
    pushbyte 0
    native 5
    native 10
    native 9
    pushs entrance
    pushbyte 2
    pushbyte 0
    native 5
    native 10
    pushs away_entrance
    pushbyte 3
    pushbyte 0
    native 5
    native 10
    pushd half
    native 27
    native 1
    pushs fade
    native 28
    native 21
    leave 0
    return 0

; A goal: the highlight is kept, the banner shows, the scorer celebrates, then the automatic replay.
function Celebrate
    enter 0
    native 16
    pushs goal
    pushd half
    pushd two
    native 19
    pushbyte 2
    native 17
    native 0
    pushs cut
    native 3
    pushs goal
    pushbyte 9
    pushbyte 0
    native 5
    native 10
    pushd zero
    native 27
    pushs wipe
    native 28
    pushbyte 6
    native 6
    native 25
    native 1
    pushs wipe
    native 28
    native 22
    native 21
    leave 0
    return 0

function GoalCaptainCelebration
    enter 0
    call Celebrate
    leave 0
    return 0

function GoalSidekickCelebration
    enter 0
    call Celebrate
    leave 0
    return 0

; The goal on the big screen instead of a celebration scene.
function GoalJumbotron
    enter 0
    pushbyte 2
    native 4
    native 9
    call Celebrate
    leave 0
    return 0

; The end: the winner's clip and scene, the match-end banner, then the cup trophy or the highlights.
function EndOfGame
    enter 0
    pushbyte 5
    native 4
    native 0
    pushs cut
    native 3
    pushs winner
    pushbyte 9
    pushbyte 0
    native 5
    native 10
    native 9
    pushs end
    pushd half
    pushd until_stopped
    native 19
    pushd zero
    native 27
    native 1
    native 11
    leave 0
    return 0

; One highlight; the director calls it again until a skip.
function PlayHighlight
    enter 0
    native 0
    pushs cut
    native 3
    pushs wipe
    native 28
    pushbyte 7
    native 6
    native 25
    native 1
    leave 0
    return 0

; The cup: the trophy shown in its scene, then the highlights.
function PlayCupThrophy
    enter 0
    pushbyte 1
    native 18
    native 0
    pushs cut
    native 3
    pushs trophy
    pushbyte 9
    pushbyte 0
    native 5
    native 10
    pushd zero
    native 27
    native 1
    pushbyte 0
    native 18
    native 8
    leave 0
    return 0
