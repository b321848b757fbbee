// Draws Kez's icon: a dark, rounded screen with a grey rim and a stacked strip chart, two
// sources in the colours of the default charts, as Kez draws its solid charts. One list of
// shapes gives both the SVG and the PNGs, so every size shows the same picture.
//
//   kez-draw-icon OUT_DIR      writes OUT_DIR/kez.svg and OUT_DIR/kez-<N>.png for each size
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The picture is laid out on a 256-unit square.
constexpr double kCanvas = 256;
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// Samples per pixel side: enough for smooth edges on the rounded corners.
constexpr int kSamples = 8;

struct Colour {
	uint8_t red, green, blue;
};

struct Shape {
	double left, top, right, bottom, radius;
	Colour colour;
};

bool Inside(const Shape& shape, double x, double y)
{
	if (x < shape.left || x >= shape.right || y < shape.top || y >= shape.bottom)
		return false;
	double r = shape.radius;
	double cx = std::clamp(x, shape.left + r, shape.right - r);
	double cy = std::clamp(y, shape.top + r, shape.bottom - r);
	double dx = x - cx, dy = y - cy;
	return dx * dx + dy * dy <= r * r;
}

std::vector<Shape> Shapes()
{
	const Colour rim{0x5e, 0x5f, 0x5f}, screen{0x16, 0x1b, 0x22};
	const Colour lower{0x00, 0x98, 0xc5}, upper{0x00, 0xff, 0xff};
	std::vector<Shape> shapes{
		{16, 16, 240, 240, 44, rim},
		{26, 26, 230, 230, 34, screen},
	};
	// Columns of the two stacked sources, oldest on the left, as a strip chart scrolls.
	const double lowerHeights[] = {34, 38, 36, 44, 52, 48, 58, 66, 60, 70, 78};
	const double upperHeights[] = {18, 30, 52, 40, 26, 44, 70, 50, 86, 64, 92};
	const double base = 204, first = 42, width = 16;
	for (int i = 0; i < 11; i++) {
		double left = first + i * width;
		double middle = base - lowerHeights[i];
		shapes.push_back({left, middle, left + width, base, 0, lower});
		shapes.push_back({left, middle - upperHeights[i], left + width, middle, 0, upper});
	}
	return shapes;
}

std::string Hex(Colour colour)
{
	char text[8];
	snprintf(text, sizeof(text), "#%02x%02x%02x", colour.red, colour.green, colour.blue);
	return text;
}

bool WriteSvg(const std::string& path, const std::vector<Shape>& shapes)
{
	FILE* file = fopen(path.c_str(), "w");
	if (file == nullptr)
		return false;
	fprintf(file, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
		"viewBox=\"0 0 256 256\">\n");
	for (const Shape& shape : shapes) {
		fprintf(file, "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\"", shape.left,
			shape.top, shape.right - shape.left, shape.bottom - shape.top);
		if (shape.radius > 0)
			fprintf(file, " rx=\"%g\"", shape.radius);
		fprintf(file, " fill=\"%s\"/>\n", Hex(shape.colour).c_str());
	}
	fprintf(file, "</svg>\n");
	return fclose(file) == 0;
}

// Straight (not premultiplied) RGBA, each shape laid over the ones before by its coverage.
std::vector<uint8_t> Render(const std::vector<Shape>& shapes, int size)
{
	std::vector<double> pixels(size_t(size) * size * 4, 0.0);
	double scale = kCanvas / size;
	for (const Shape& shape : shapes) {
		for (int y = 0; y < size; y++) {
			for (int x = 0; x < size; x++) {
				int hits = 0;
				for (int sy = 0; sy < kSamples; sy++)
					for (int sx = 0; sx < kSamples; sx++)
						hits += Inside(shape, (x + (sx + 0.5) / kSamples) * scale,
							(y + (sy + 0.5) / kSamples) * scale);
				if (hits == 0)
					continue;
				double a = double(hits) / (kSamples * kSamples);
				double* p = &pixels[(size_t(y) * size + x) * 4];
				double outA = a + p[3] * (1 - a);
				const double source[3] = {shape.colour.red / 255.0, shape.colour.green / 255.0,
					shape.colour.blue / 255.0};
				for (int c = 0; c < 3; c++)
					p[c] = (source[c] * a + p[c] * p[3] * (1 - a)) / outA;
				p[3] = outA;
			}
		}
	}
	std::vector<uint8_t> bytes(pixels.size());
	for (size_t i = 0; i < pixels.size(); i++)
		bytes[i] = uint8_t(std::clamp(pixels[i], 0.0, 1.0) * 255 + 0.5);
	return bytes;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int size)
{
	FILE* file = fopen(path.c_str(), "wb");
	if (file == nullptr)
		return false;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
	bool ok = info != nullptr && setjmp(png_jmpbuf(png)) == 0;
	if (ok) {
		png_init_io(png, file);
		png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGBA,
			PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
		png_write_info(png, info);
		for (int y = 0; y < size; y++)
			png_write_row(png, &rgba[size_t(y) * size * 4]);
		png_write_end(png, nullptr);
	}
	png_destroy_write_struct(&png, &info);
	return fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
	if (argc != 2) {
		fprintf(stderr, "Usage: kez-draw-icon OUT_DIR\n");
		return 2;
	}
	std::string folder = argv[1];
	std::vector<Shape> shapes = Shapes();
	if (!WriteSvg(folder + "/kez.svg", shapes)) {
		fprintf(stderr, "kez-draw-icon: cannot write %s/kez.svg\n", folder.c_str());
		return 1;
	}
	for (int size : kSizes) {
		std::string path = folder + "/kez-" + std::to_string(size) + ".png";
		if (!WritePng(path, Render(shapes, size), size)) {
			fprintf(stderr, "kez-draw-icon: cannot write %s\n", path.c_str());
			return 1;
		}
	}
	return 0;
}
