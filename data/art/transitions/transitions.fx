# Screen transitions of the default disc. The screen wiper starts one by a piece of its name; names are
# lower-cased when read. Colours of "colourblend" are 0 to 1, of "colour", "outline_colour" and lights 0 to 255.

# Fades through black: down, up, and down-and-back with the cut at black.
colourblend fade_to_black 0.4 0 0 0 0 0 0 0 1
colourblend fade_from_black 0.4 0 0 0 1 0 0 0 0 global/white

sequence fade_black
    colourblend 0.4 0 0 0 0 0 0 0 1
    sound WORLDSFX_HUD_REPLAY_SWIPE
    colourblend 0.4 0 0 0 1 0 0 0 0
    cut_at 0.5
end

# The screen grabbed, then spun away and shrunk to nothing.
transition swipe_spin
    length 0.8
    time decelarate
    screengrab
    texture target/grab_texture
    modelrotate 0 0 1 0 360
    modelscale 1 1 0 0
end

# The grabbed screen slid off to the right while its picture is pulled and turned within it.
transition swipe_slide
    length 0.6
    time accelerate
    screengrab
    texture target/grab_texture
    texturescale 1 1 0.9 0.9
    textureshift 0 0 0.1 0
    texturerotate 0 0 1 0 10
    modelshift 0 0 2 0
    screenblur 1 0
end

# A short warm tint over the screen.
transition tint_warm
    length 0.5
    time linear
    colour 255 200 120 0 255 200 120 160
end

# The grabbed screen tinted away, then a flash of white over the cut, the flash overlapping the tint.
sequence swipe_flash
    transition
        length 0.5
        screengrab
        texture target/grab_texture
        colour 255 255 255 255 255 255 255 0
    end
    early 0.25
    sound WORLDSFX_HUD_REPLAY_SWIPE
    colourblend 0.5 1 1 1 1 1 1 1 0
    cut_at 0.5
end

# The ring spun over the grabbed screen, lit and outlined, with sparks at its ends.
model swipe_ring
    name ring
    screengrab
    effect spark_burst
    outline
    outline_colour 255 220 0 255
    program 3d_unlit
    light
        ambient 120 120 160
        directional 0 0 -1 255 255 255
        point 0 0 1 255 200 100 300
        scale 0 1
    end
end

# The ring in white over a fade to black and back.
sequence swipe_ring_fade
    colourblend 0.3 0 0 0 0 0 0 0 1
    early 0.1
    model
        name ring
        texture global/white
    end
    colourblend 0.3 0 0 0 1 0 0 0 0
    cut_at 0.5
end
