/*
 * Turns vectors and rotations into runs of 32-bit floats and back, reading into temporaries so
 * that a read that fails halfway leaves the caller's value alone.
 */
#include "platform/network/Stream.h"

namespace gx {

void Stream::SendNext(Vector3 v) {
    writer_.WriteF32(v.x);
    writer_.WriteF32(v.y);
    writer_.WriteF32(v.z);
}

void Stream::SendNext(Quaternion q) {
    writer_.WriteF32(q.x);
    writer_.WriteF32(q.y);
    writer_.WriteF32(q.z);
    writer_.WriteF32(q.w);
}

bool Stream::ReceiveNext(int& v) {
    int32_t raw;
    if (!reader_.ReadI32(raw)) return false;
    v = raw;
    return true;
}

bool Stream::ReceiveNext(Vector3& v) {
    Vector3 in;
    if (!(reader_.ReadF32(in.x) && reader_.ReadF32(in.y) && reader_.ReadF32(in.z))) return false;
    v = in;
    return true;
}

bool Stream::ReceiveNext(Quaternion& q) {
    Quaternion in;
    if (!(reader_.ReadF32(in.x) && reader_.ReadF32(in.y) && reader_.ReadF32(in.z) && reader_.ReadF32(in.w)))
        return false;
    // The sender writes the components as they are; the reader rescales them to unit length.
    q = in.Normalized();
    return true;
}

}  // namespace gx
