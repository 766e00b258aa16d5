"""Nightwick's synthesizer: renders the game's effects and music from text sources."""
