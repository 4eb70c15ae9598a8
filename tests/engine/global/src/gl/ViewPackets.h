// Reading back what immediate drawing attached: the packets a view's walk reaches, and the vertex attributes the
// mesh writer stored in them.
#pragma once

#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/gl/zkColour.h"

#include <cstring>
#include <vector>

namespace view_packets {
inline std::vector<const glModelPacket*>& Walked()
{
    static std::vector<const glModelPacket*> packets;
    return packets;
}
} // namespace view_packets

// The packets of the view's render list in walk order.
inline std::vector<const glModelPacket*> ViewPackets(eGLView view)
{
    view_packets::Walked().clear();
    gl_ViewIterate(view, [](eGLView, u32, const glModelPacket* packet) {
        if (packet != nullptr)
            view_packets::Walked().push_back(packet);
    });
    return view_packets::Walked();
}

// The packet's stream of a kind, or null.
inline const glModelStream* PacketStream(const glModelPacket& packet, eGLStream kind)
{
    for (u32 i = 0; i < packet.numStreams; ++i)
        if (packet.streams[i].id == kind)
            return &packet.streams[i];
    return nullptr;
}

// Vertex `v`'s element of the stream as T (the stream must be there).
template <typename T>
T PacketElement(const glModelPacket& packet, eGLStream kind, int v)
{
    const glModelStream* s = PacketStream(packet, kind);
    T out{};
    std::memcpy(&out, static_cast<const u8*>(s->address) + v * s->stride, sizeof(T));
    return out;
}

inline zkVector3 PacketPosition(const glModelPacket& packet, int v)
{
    return PacketElement<zkVector3>(packet, GLStream_Position, v);
}

inline zkColour PacketColour(const glModelPacket& packet, int v)
{
    return PacketElement<zkColour>(packet, GLStream_Colour, v);
}
