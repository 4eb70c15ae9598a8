# One announcer line of src/audio/speech/Lines.txt made a stream file: espeak-ng speaks it, sox gives it the
# sound of a stadium's public address at the streams' rate (32 kHz): band-limited, compressed, a little reverb,
# peaking at -1 dB; zksnd encodes it as a stereo stream. The work files live in WORK and go once it is written.
#   cmake -DNAME=… "-DTEXT=…" -DWORK=… -DZKSND=… -DESPEAK=… -DSOX=… -P SpeakLine.cmake OUT
math(EXPR last "${CMAKE_ARGC} - 1")
set(out "${CMAKE_ARGV${last}}")
set(base "${WORK}/${NAME}")
file(MAKE_DIRECTORY "${WORK}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        file(REMOVE "${base}.voice.wav" "${base}.wav")
        message(FATAL_ERROR "Error: ${NAME}: `${ARGN}` failed (${status})")
    endif()
endfunction()

# A deep, unhurried male voice, loud.
run("${ESPEAK}" -v en-us+m3 -s 150 -p 36 -a 180 -w "${base}.voice.wav" "${TEXT}")
# Headroom first; the horn's band (180 Hz to 4.2 kHz); a fast compressor; a touch of grit; a hall.
run("${SOX}" -V1 "${base}.voice.wav" -r 32000 -c 1 "${base}.wav" gain -8 highpass 180 lowpass 4200
    compand 0.01,0.25 -70,-70,-40,-20,0,-4 -2 overdrive 3 reverb 35 40 70 20 20 0 gain -n -1)
run("${ZKSND}" stream --interleave 8192 --stereo "${base}.wav" "${out}")
file(REMOVE "${base}.voice.wav" "${base}.wav")
