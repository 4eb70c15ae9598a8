# One score of src/audio/music made a stream file: zkscore writes it as a MIDI file, FluidSynth plays that with the
# General MIDI sound font at the streams' rate (32 kHz), zkscore folds the render into a clean loop and zksnd
# encodes it as a stereo stream. The work files live in WORK and go once the stream is written.
#   cmake -DSCORE=… -DWORK=… -DZKSCORE=… -DZKSND=… -DFLUIDSYNTH=… -DSOUNDFONT=… -P RenderScore.cmake OUT
math(EXPR last "${CMAKE_ARGC} - 1")
set(out "${CMAKE_ARGV${last}}")
get_filename_component(name "${SCORE}" NAME_WE)
set(base "${WORK}/${name}")
file(MAKE_DIRECTORY "${WORK}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        file(REMOVE "${base}.mid" "${base}.render.wav" "${base}.wav")
        message(FATAL_ERROR "Error: ${name}: `${ARGN}` failed (${status})")
    endif()
endfunction()

run("${ZKSCORE}" midi "${SCORE}" "${base}.mid")
# Quiet, no shell, no audio device: the file renderer alone.
run("${FLUIDSYNTH}" -q -n -i -F "${base}.render.wav" -r 32000 -T wav -O s16 -g 0.5 "${SOUNDFONT}" "${base}.mid")
run("${ZKSCORE}" loop "${SCORE}" "${base}.render.wav" "${base}.wav")
run("${ZKSND}" stream --interleave 8192 "${base}.wav" "${out}")
file(REMOVE "${base}.mid" "${base}.render.wav" "${base}.wav")
