/* A sequential circuit as plain arrays, so that the C workloads of the peer and
   the C++ ones of the engine build their transition relations from the same
   description. Signals are numbered; gates come in an order where every gate's
   inputs are primary inputs, latch outputs or outputs of earlier gates. */
#ifndef QUORVANE_BENCH_IMAGE_CIRCUIT_H
#define QUORVANE_BENCH_IMAGE_CIRCUIT_H

struct image_gate {
  int output;
  int input_count;
  const int* inputs;
  int row_count;
  const char* rows; /* row_count rows of input_count characters '0', '1' or '-' */
  int value;        /* what the rows give: 1 (union of rows) or 0 (its complement) */
};

struct image_circuit {
  int signal_count;
  int input_count;
  const int* inputs;
  int latch_count;
  const int* latch_current; /* the latch's output signal */
  const int* latch_next;    /* the signal it loads */
  const int* latch_init;    /* 0 or 1 */
  int gate_count;
  const struct image_gate* gates;
};

#endif
