"""Builds the effect WAV files from a recipe file.

usage: make_effects.py RECIPES.py OUTDIR
"""
import importlib.util
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import decimate, highpass, normalize, write_wav  # noqa: E402


def main():
    recipes, outdir = sys.argv[1], sys.argv[2]
    spec = importlib.util.spec_from_file_location("effects", recipes)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    for name, rate, oversampling, recipe in module.EFFECTS:
        signal = decimate(recipe(rate * oversampling), oversampling) if oversampling > 1 else recipe(rate)
        # A 20 Hz high-pass takes out the offset of lopsided waves, which
        # would only waste the 8 bits.
        signal = highpass(signal, rate, 20)
        # Peaks about 7 dB below full scale: the game mixes its four voices
        # at three times the gain at which four full ones reach full scale,
        # and at this level two effects at once stay under the mixer's soft
        # limit (tools/sound/soundlevels measures it).
        write_wav(os.path.join(outdir, name), rate, normalize(signal, 0.45))


if __name__ == "__main__":
    main()
