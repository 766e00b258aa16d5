"""Nightwick's art pipeline: draws every sprite from the text sources in content/art."""
