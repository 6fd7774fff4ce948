// A 3-bit counter with enable and synchronous reset, a 4-stage shift register fed
// by an input, and two flip-flops that toggle out of phase.
//   wrap  rises when the counter passes from 7 to 0 (reachable with en high);
//   full  when the shift register holds four ones (reachable: din high 4 cycles);
//   same  when the two toggles agree: never, as they start 0 and 1 and swap.
module counter_shift (
    input  clk,
    input  rst,
    input  en,
    input  din,
    output wrap,
    output full,
    output same
);
  reg [2:0] count;
  reg       wrapped;
  reg [3:0] shift = 4'd0;
  reg       toggle = 1'b0;
  reg       follow = 1'b1;

  always @(posedge clk) begin
    if (rst) begin
      count   <= 3'd0;
      wrapped <= 1'b0;
    end else if (en) begin
      count   <= count + 3'd1;
      wrapped <= count == 3'd7;
    end
    shift  <= {shift[2:0], din};
    toggle <= ~toggle;
    follow <= toggle;
  end

  assign wrap = wrapped;
  assign full = &shift;
  assign same = toggle == follow;
endmodule
