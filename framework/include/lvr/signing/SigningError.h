#pragma once
// What cannot be signed or verified, told to the user: which certificate or
// file, and why.
// Contract names: none.

#include <lvr/core/Exceptions.h>

namespace lvr {

class LVR_FRAMEWORK_EXPORT ESigningError : public Exception
{
public:
    using Exception::Exception;
    ~ESigningError() override;
};

} // namespace lvr
