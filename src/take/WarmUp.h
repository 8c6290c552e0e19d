#pragma once
// Readies, once the program has started, what the first shot would otherwise load
// or set up on the way: the grab's shared memory, the cursor query, the shutter
// sound, the overlay's cursor and glyphs. Full-screen pictures are not made here:
// they are allocated when a shot needs them.

void WarmUpPipeline();
