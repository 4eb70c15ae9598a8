; The stadium's sound reactions: one function per audio event the match raises ("Crowd" + the event + "", "Home"
; or "Away"), assembled by zkasm into audio/soundevents.byte_code. Natives take their arguments in the order pushed:
;   0 AdjustCrowdMood mood amount          1 FastCrowdTransition          3 PlayPriorityStream kind vol loop in out
;   5-9 CrowdBooBig/BooSmall/OhBig/OhSmall/YeahSmall delay vol priority (vol < 0: the sound's own)
;   12 PlayTrackStream track stream vol loop in out   13 ...WithParameter ... text   14 SetCrowdMood mood level
;   15 StopPriorityStream kind fade   16 StopTrack track fade
; Moods: 0 positive, 1 negative, 2 bored, 3 frustrated, 4 neutral. Tracks and streams by their lower-case hashes.
data music_track 0x05A165C0
data announcer_track 0xC25BA8E8
data music_match 0x558C63CC
data announcer_goal 0x7A02F1EA
data announcer_welcome 0x907DDC33
data announcer_kickoff hash:announcer_kickoff
data announcer_save hash:announcer_save
data announcer_full_time hash:announcer_full_time
data announcer_power_up hash:announcer_power_up
data announcer_villain hash:announcer_villain
data announcer_sudden_death hash:announcer_sudden_death
data announcer_post hash:announcer_post
data announcer_half_time hash:announcer_half_time
data announcer_captain hash:announcer_captain
data zero 0.0
data own -1.0
data full 1.0
data music_volume 0.8
string stadium "stadium"
string homecaptain "homecaptain"
string awaycaptain "awaycaptain"

function CrowdKickOff
    enter 0
    pushbyte 4
    pushbyte 0
    native 14
    pushd music_track
    pushd music_match
    pushd music_volume
    pushbyte 1
    pushbyte 0
    pushbyte 0
    pushs stadium
    native 13
    pushd announcer_track
    pushd announcer_kickoff
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdOpeningFlyby
    enter 0
    pushd announcer_track
    pushd announcer_welcome
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    pushs stadium
    native 13
    leave 0
    return 0

function CrowdGoalHome
    enter 0
    pushbyte 0
    pushbyte 60
    native 0
    native 1
    pushd zero
    pushd own
    pushbyte 0
    native 9
    pushd announcer_track
    pushd announcer_goal
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdShotHome
    enter 0
    pushd zero
    pushd own
    pushbyte 0
    native 8
    pushbyte 0
    pushbyte 5
    native 0
    leave 0
    return 0

function CrowdSaveHome
    enter 0
    pushd zero
    pushd own
    pushbyte 0
    native 7
    pushd announcer_track
    pushd announcer_save
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdPostHome
    enter 0
    pushd zero
    pushd own
    pushbyte 0
    native 7
    pushbyte 0
    pushbyte 10
    native 0
    pushd announcer_track
    pushd announcer_post
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdMissHome
    enter 0
    pushd zero
    pushd own
    pushbyte 0
    native 8
    leave 0
    return 0

function CrowdHitHome
    enter 0
    pushd zero
    pushd own
    pushbyte 0
    native 6
    pushbyte 1
    pushbyte 5
    native 0
    leave 0
    return 0

function CrowdWinHome
    enter 0
    pushbyte 0
    pushbyte 80
    native 0
    pushd zero
    pushd own
    pushbyte 0
    native 9
    pushd music_track
    pushbyte 250
    native 16
    pushd announcer_track
    pushd announcer_full_time
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdGoodPositionHome
    enter 0
    pushbyte 0
    pushbyte 10
    native 0
    leave 0
    return 0

function CrowdFinalSecondsLeadingHome
    enter 0
    pushbyte 0
    pushbyte 20
    native 0
    leave 0
    return 0

function CrowdPowerUpHitHome
    enter 0
    pushd zero
    pushd own
    pushbyte 0
    native 8
    pushd announcer_track
    pushd announcer_power_up
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdIntroHome
    enter 0
    pushd announcer_track
    pushd announcer_captain
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    pushs homecaptain
    native 13
    leave 0
    return 0

function CrowdGoalAway
    enter 0
    pushbyte 0
    pushbyte 60
    native 0
    native 1
    pushd zero
    pushd own
    pushbyte 0
    native 9
    pushd announcer_track
    pushd announcer_goal
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdShotAway
    enter 0
    pushd zero
    pushd own
    pushbyte 0
    native 8
    pushbyte 0
    pushbyte 5
    native 0
    leave 0
    return 0

function CrowdSaveAway
    enter 0
    pushd zero
    pushd own
    pushbyte 0
    native 7
    pushd announcer_track
    pushd announcer_save
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdPostAway
    enter 0
    pushd zero
    pushd own
    pushbyte 0
    native 7
    pushbyte 0
    pushbyte 10
    native 0
    pushd announcer_track
    pushd announcer_post
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdMissAway
    enter 0
    pushd zero
    pushd own
    pushbyte 0
    native 8
    leave 0
    return 0

function CrowdHitAway
    enter 0
    pushd zero
    pushd own
    pushbyte 0
    native 6
    pushbyte 1
    pushbyte 5
    native 0
    leave 0
    return 0

function CrowdWinAway
    enter 0
    pushbyte 0
    pushbyte 80
    native 0
    pushd zero
    pushd own
    pushbyte 0
    native 9
    pushd music_track
    pushbyte 250
    native 16
    pushd announcer_track
    pushd announcer_full_time
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdGoodPositionAway
    enter 0
    pushbyte 0
    pushbyte 10
    native 0
    leave 0
    return 0

function CrowdFinalSecondsLeadingAway
    enter 0
    pushbyte 0
    pushbyte 20
    native 0
    leave 0
    return 0

function CrowdPowerUpHitAway
    enter 0
    pushd zero
    pushd own
    pushbyte 0
    native 8
    pushd announcer_track
    pushd announcer_power_up
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdIntroAway
    enter 0
    pushd announcer_track
    pushd announcer_captain
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    pushs awaycaptain
    native 13
    leave 0
    return 0

function CrowdHalfTime
    enter 0
    pushd announcer_track
    pushd announcer_half_time
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdFinalSecondsCloseScore
    enter 0
    pushbyte 0
    pushbyte 30
    native 0
    native 1
    leave 0
    return 0

function CrowdSuddenDeath
    enter 0
    pushbyte 0
    pushbyte 40
    native 0
    pushd zero
    pushd own
    pushbyte 0
    native 7
    pushd announcer_track
    pushd announcer_sudden_death
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdBoredStart
    enter 0
    pushbyte 2
    pushbyte 40
    native 14
    leave 0
    return 0

function CrowdBoredPeriod
    enter 0
    pushd zero
    pushd own
    pushbyte 0
    native 6
    leave 0
    return 0

function CrowdBoredEnd
    enter 0
    pushbyte 4
    pushbyte 0
    native 14
    leave 0
    return 0

function CrowdVorgathAttackStart
    enter 0
    pushbyte 3
    pushbyte 60
    native 14
    native 1
    pushd announcer_track
    pushd announcer_villain
    pushd full
    pushbyte 0
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0

function CrowdVorgathAttackEnd
    enter 0
    pushbyte 4
    pushbyte 0
    native 14
    leave 0
    return 0
