// WebVorbis: the Ogg Vorbis decoder compiled into the module (stb_vorbis), for browsers whose
// decodeAudioData cannot read Ogg Vorbis, or when the link asks for it (?decoder=wasm). The page
// calls Module.pellumDecodeWasm(bytes), which gives an AudioBuffer or throws.
#pragma once

namespace WebVorbis {

// Defines Module.pellumDecodeWasm for the music loader; call once before loading.
void install();

}
