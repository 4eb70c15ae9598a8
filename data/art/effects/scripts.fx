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
