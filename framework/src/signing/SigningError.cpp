/*
 * Defines the signing error's destructor out of line, in this library.
 */
#include <lvr/signing/SigningError.h>

namespace lvr {
ESigningError::~ESigningError() = default;
} // namespace lvr
