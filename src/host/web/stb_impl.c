/* stb's image reader and resizer, compiled for the browser build (natively, Debian's libstb holds
   them). */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
