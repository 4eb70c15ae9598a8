# Particle templates of the default disc. Each block: begin <name> ... end.
# Ranges are "base range"; colours are index:value keys over 0-49.

begin spark
    fountainmode false
    number 24 8
    particlelife 0.6 0.3
    sizebegin 0.12 0.04
    sizeend 0.02 0
    mass 0.4 0.1
    velocity 4 2
    acceleration -2 0
    radius 0.05 0
    emitter sphere
    blendmode additive
    billboardmode billboard
    texture spark
    texturenumframes 4
    particlefps 12 4
    red 0:255 49:255
    green 0:240 30:160 49:60
    blue 0:160 20:40 49:0
    alpha 0:255 35:200 49:0
end

begin dust
    fountainmode true
    fountainlife 1.5
    number 30 10
    particlelife 1.2 0.4
    sizebegin 0.25 0.1
    sizeend 0.9 0.2
    rotation 40 30
    mass -0.02 0
    velocity 0.6 0.3
    inheritvelocity 20 10
    radius 0.3 0.1
    angle 30 20
    emitter spindle
    blendmode normal
    billboardmode billboard
    texture dust
    red 0:170 49:150
    green 0:150 49:130
    blue 0:110 49:100
    alpha 0:0 8:140 30:90 49:0
end

begin debris
    fountainmode false
    number 6 2
    particlelife 1.0 0.3
    sizebegin 0.15 0.05
    sizeend 0.15 0.05
    rotation 180 120
    mass 1 0
    velocity 3 1
    emitter hemisphere
    billboardmode softwarecontrolled
    model debris
    meshlighting true
    red 0:255 49:255
    green 0:255 49:255
    blue 0:255 49:255
    alpha 0:255 49:255
end

begin glow
    fountainmode false
    number 1 0
    particlelife 0.5 0
    sizebegin 3 0
    sizeend 1 0
    red 0:255 49:255
    green 0:200 49:120
    blue 0:120 49:40
    alpha 0:255 49:0
end

begin smoke
    fountainmode false
    number 16 4
    particlelife 1.6 0.4
    sizebegin 0.8 0.2
    sizeend 2.4 0.6
    rotation 40 30
    mass -0.05 0
    velocity 2 1
    radius 0.4 0.1
    emitter sphere
    blendmode normal
    billboardmode billboard
    texture dust
    red 0:90 49:60
    green 0:85 49:60
    blue 0:80 49:60
    alpha 0:220 10:180 49:0
end

begin smoke_trail
    fountainmode true
    fountainlife 2.0
    number 20 4
    particlelife 0.8 0.2
    sizebegin 0.2 0.05
    sizeend 0.6 0.1
    rotation 40 30
    mass -0.02 0
    velocity 0.2 0.1
    radius 0.05 0
    emitter sphere
    blendmode normal
    billboardmode billboard
    texture dust
    red 0:110 49:80
    green 0:105 49:80
    blue 0:100 49:80
    alpha 0:160 49:0
end

begin fence_spark
    fountainmode false
    number 20 6
    particlelife 0.8 0.2
    sizebegin 0.1 0.03
    sizeend 0.02 0
    mass 0.2 0.1
    velocity 3 1
    radius 0.05 0
    emitter hemisphere
    blendmode additive
    billboardmode billboard
    texture spark
    texturenumframes 4
    particlefps 12 4
    red 0:180 49:90
    green 0:220 49:140
    blue 0:255 49:255
    alpha 0:255 35:200 49:0
end

begin fence_glow
    fountainmode false
    number 1 0
    particlelife 0.8 0
    sizebegin 2 0
    sizeend 1 0
    red 0:140 49:60
    green 0:180 49:90
    blue 0:255 49:200
    alpha 0:255 49:0
end

begin fire_breath
    fountainmode true
    fountainlife 2.0
    number 40 10
    particlelife 0.5 0.2
    sizebegin 0.3 0.1
    sizeend 1.2 0.3
    rotation 60 30
    mass -0.1 0
    velocity 5 1.5
    inheritvelocity 50 0
    radius 0.1 0
    angle 15 10
    emitter spindle
    blendmode additive
    billboardmode billboard
    texture spark
    texturenumframes 4
    particlefps 12 4
    red 0:255 49:200
    green 0:200 25:90 49:20
    blue 0:80 20:10 49:0
    alpha 0:255 30:160 49:0
end

begin chain_dust
    fountainmode true
    fountainforever true
    number 12 4
    particlelife 0.6 0.2
    sizebegin 0.15 0.05
    sizeend 0.5 0.1
    rotation 40 30
    mass -0.02 0
    velocity 0.3 0.1
    inheritvelocity 20 10
    radius 0.1 0
    emitter sphere
    blendmode normal
    billboardmode billboard
    texture dust
    red 0:150 49:130
    green 0:135 49:120
    blue 0:105 49:95
    alpha 0:150 49:0
end

# A camera flash in the stands: one white star, gone in a fifth of a second, and the brief light it throws.
begin camera_flash
    fountainmode false
    number 1 0
    particlelife 0.12 0.04
    sizebegin 0.9 0.3
    sizeend 0.2 0
    emitter sphere
    blendmode additive
    billboardmode billboard
    texture spark
    red 0:255 49:255
    green 0:255 49:255
    blue 0:255 49:230
    alpha 0:255 30:160 49:0
end

begin camera_flash_light
    fountainmode false
    number 1 0
    particlelife 0.15 0
    sizebegin 6 0
    sizeend 2 0
    red 0:255 49:200
    green 0:255 49:200
    blue 0:255 49:220
    alpha 0:255 49:0
end
