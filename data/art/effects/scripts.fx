# Effect groups of the default disc. Each block: begin <name>, play lines, end.
# play <template> [at emitter|object|joint <name> [ascend [speed]]] [layer n] [delay s] [ground] [light] ...

begin spark_burst
    play spark at emitter layer 1
    play debris at emitter delay 0.05
    play glow at emitter light
end

begin dust_fountain
    play dust at emitter ground offset 0.05
end

# A sideline object blowing apart, and the smoke trail each of its flying pieces drags along.
begin explosion_smoke
    play smoke at emitter
    play spark at emitter layer 1
    play glow at emitter light
end

begin explosion_fragment_smoke
    play smoke_trail at emitter
end

# The electric fence's sparks where the ball or a power-up hits a wall, and where a character does.
begin electric_fence
    play fence_spark at emitter layer 1
end

begin electric_fence_character
    play fence_spark at emitter layer 1
    play fence_glow at emitter light
end

# The villain's breath of fire while he idles, throws and roars, and the dust thrown up where he lands.
begin vorgath_fire
    play fire_breath at emitter layer 1
    play glow at emitter light
end

begin vorgath_land
    play dust at emitter ground offset 0.05
    play debris at emitter
end

# The chained biter's landing, and the dust it drags along while it chases.
begin snapjaw_land
    play dust at emitter ground offset 0.05
end

begin snapjaw_trail
    play chain_dust at emitter ground offset 0.02
end

# A camera flash in the stands, at one of the stadium's flash points.
begin camera_flashes
    play camera_flash at emitter layer 1
    play camera_flash_light at emitter light
end
