#pragma once

// The stand-in's scene file: nested chunks (see ChunkWriter) in this layout.
//
//   HEADER            u32 format version (1)
//   OBJECTS           one OBJECT per saved reference target, numbered from 0 in file order
//     OBJECT
//       CLASS         u32 super class id, u32 Class_ID part A, u32 Class_ID part B
//       BLOCK         parameter blocks only: the owning class (u32 super class id, u32 part A,
//                     u32 part B) and i16 block id, which find the block's descriptor
//       DATA          what the object's Save wrote
//       REFS          i32 count, then i32 object number per reference slot (-1: none)
//   ROOTS             i32 count, then i32 object number per scene root
//
// The header comes first; a reader skips chunks it does not know at every level.

#include "maxsdk/Types.h"

namespace MaxStandIn::SceneChunk {
inline constexpr USHORT HEADER = 0x0100;
inline constexpr USHORT OBJECTS = 0x0200;
inline constexpr USHORT OBJECT = 0x0210;
inline constexpr USHORT CLASS = 0x0211;
inline constexpr USHORT DATA = 0x0212;
inline constexpr USHORT REFS = 0x0213;
inline constexpr USHORT BLOCK = 0x0214;
inline constexpr USHORT ROOTS = 0x0300;
inline constexpr std::uint32_t FORMAT_VERSION = 1;
} // namespace MaxStandIn::SceneChunk
