// WritePng: libpng's simplified API would need a packed RGBA copy anyway, so the classic API
// writes rows converted one at a time. libpng reports errors by longjmp; everything that must
// be released is owned outside the setjmp frame.
#include "kit/interface/PngWriter.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <png.h>

namespace kit {

namespace {

struct FileCloser {
	void operator()(FILE* file) const { std::fclose(file); }
};

struct PngWriteHandle {
	png_structp png = nullptr;
	png_infop info = nullptr;
	~PngWriteHandle() { png_destroy_write_struct(&png, info != nullptr ? &info : nullptr); }
};

}  // namespace

status_t WritePng(const char* path, const PixelBuffer& pixels)
{
	if (path == nullptr || pixels.bits == nullptr || pixels.width <= 0 || pixels.height <= 0
		|| int64(pixels.bytesPerRow) < int64(pixels.width) * 4)
		return B_BAD_VALUE;
	std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "wb"));
	if (!file)
		return B_ERROR;

	std::vector<png_byte> row(size_t(pixels.width) * 3);
	volatile bool written = false;   // read after a longjmp
	{
		PngWriteHandle handle;
		handle.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
		if (handle.png != nullptr)
			handle.info = png_create_info_struct(handle.png);
		if (handle.info != nullptr && setjmp(png_jmpbuf(handle.png)) == 0) {
			png_init_io(handle.png, file.get());
			png_set_IHDR(handle.png, handle.info, png_uint_32(pixels.width),
				png_uint_32(pixels.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
				PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
			png_write_info(handle.png, handle.info);
			for (int32 y = 0; y < pixels.height; y++) {
				const uint32* from = reinterpret_cast<const uint32*>(
					reinterpret_cast<const uint8*>(pixels.bits) + int64(y) * pixels.bytesPerRow);
				for (int32 x = 0; x < pixels.width; x++) {
					row[size_t(x) * 3] = png_byte(from[x] >> 16);
					row[size_t(x) * 3 + 1] = png_byte(from[x] >> 8);
					row[size_t(x) * 3 + 2] = png_byte(from[x]);
				}
				png_write_row(handle.png, row.data());
			}
			png_write_end(handle.png, nullptr);
			written = true;
		}
	}
	bool closed = std::fclose(file.release()) == 0;
	if (!written || !closed) {
		std::remove(path);
		return B_ERROR;
	}
	return B_OK;
}

}  // namespace kit
