#pragma once

// Storage of a kept request or parsed reply that points nowhere outside its record.
struct NoStorage {};
